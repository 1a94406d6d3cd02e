#include "platform/serial_kit.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tndm {
namespace {

// How long transmit waits for room before it looks at carrier detect again.
constexpr int kCarrierCheckMillis = 200;

constexpr int kRaisedLines = TIOCM_DTR | TIOCM_RTS;

// 1 to 4 for the four serial ports by number or by base address, else 0.
int port_number(int port_value) {
  switch (port_value) {
    case 1: case 0x3F8: return 1;
    case 2: case 0x2F8: return 2;
    case 3: case 0x3E8: return 3;
    case 4: case 0x2E8: return 4;
    default: return 0;
  }
}

}  // namespace

SerialKit::SerialKit() = default;

SerialKit::~SerialKit() { close(); }

std::string SerialKit::device_for_port(int port_value) {
  const int number = port_number(port_value);
  if (number == 0) return "";
  const std::string variable = "TNDM_COM" + std::to_string(number);
  if (const char* device = std::getenv(variable.c_str()); device != nullptr && *device != '\0') {
    return device;
  }
  return "/dev/ttyS" + std::to_string(number - 1);
}

void SerialKit::open(int port_value, int /*irq*/, int /*line_format_a*/, int /*line_format_b*/,
                     long /*speed*/, int /*flow_control*/) {
  close();
  const std::string device = device_for_port(port_value);
  if (device.empty()) return;
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + device);
  fd_ = fd;

  ::termios line{};
  if (::tcgetattr(fd_, &line) == 0) {
    saved_termios_ = std::make_unique<::termios>(line);
    // Only the output processing and the hang-up on close change; speed,
    // format and flow control stay as the board set them.
    line.c_oflag &= ~OPOST;
    line.c_cflag &= ~HUPCL;
    ::tcsetattr(fd_, TCSANOW, &line);
  }
  int lines = 0;
  if (modem_lines_request(TIOCMGET, &lines) == 0) {
    has_modem_lines_ = true;
    saved_modem_lines_ = lines;
    int raise = kRaisedLines;
    modem_lines_request(TIOCMBIS, &raise);
  }
}

void SerialKit::transmit(std::string_view bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    if (!carrier_detected()) return;
    const ssize_t written = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      if (!wait_until_writable()) return;
    } else {
      return;  // EIO: the line hung up; any other failure ends the text the same way
    }
  }
}

void SerialKit::close() {
  if (fd_ < 0) return;
  if (has_modem_lines_) {
    // Lower only what open raised; a line that was up stays up.
    int lower = kRaisedLines & ~saved_modem_lines_;
    if (lower != 0) modem_lines_request(TIOCMBIC, &lower);
  }
  if (saved_termios_) {
    ::termios line = *saved_termios_;
    line.c_cflag &= ~HUPCL;
    ::tcsetattr(fd_, TCSANOW, &line);
  }
  ::close(fd_);
  fd_ = -1;
  saved_termios_.reset();
  has_modem_lines_ = false;
  saved_modem_lines_ = 0;
}

bool SerialKit::carrier_detected() const {
  if (!has_modem_lines_) return true;
  int lines = 0;
  if (modem_lines_request(TIOCMGET, &lines) != 0) return true;  // a hang-up shows in the write
  return (lines & TIOCM_CD) != 0;
}

int SerialKit::modem_lines_request(unsigned long request, int* lines) const {
  return ::ioctl(fd_, request, lines);
}

bool SerialKit::wait_until_writable() const {
  ::pollfd watch{fd_, POLLOUT, 0};
  const int ready = ::poll(&watch, 1, kCarrierCheckMillis);
  if (ready < 0) return errno == EINTR;
  return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace tndm
