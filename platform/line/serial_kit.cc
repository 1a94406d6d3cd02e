#include "platform/line/serial_kit.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/line/restore_at_end.h"
#include "platform/os/os.h"
#include "platform/screen/console.h"

namespace tndm {
namespace {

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

SerialKit::SerialKit(std::string device) : device_(std::move(device)) {}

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

void SerialKit::choose_port(int port_value, int /*irq*/) { port_value_ = port_value; }

int SerialKit::open() {
  close();
  const std::string device = device_.empty() ? device_for_port(port_value_) : device_;
  if (device.empty()) return 0;
  // A line is a terminal or another character device; a board file named by
  // mistake is never opened for writing, and a path that changed between the
  // look and the open is refused as well.
  struct stat info;
  if (os().stat(device.c_str(), &info) == 0 && !S_ISCHR(info.st_mode)) return EBADF;
  const int fd = os().open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  if (os().fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
    os().close(fd);
    return EBADF;
  }
  fd_ = fd;

  ::termios line{};
  if (os().tcgetattr(fd_, &line) == 0) {
    restore_terminal_at_end(fd_, line);
    // Only the output processing changes; speed, format, flow control and
    // the hang-up on close stay as the board set them.
    line.c_oflag &= ~OPOST;
    os().tcsetattr(fd_, TCSANOW, &line);
  }
  int lines = 0;
  if (os().modem_lines(fd_, TIOCMGET, &lines) == 0) {
    has_modem_lines_ = true;
    saved_modem_lines_ = lines;
    int raise = kRaisedLines;
    os().modem_lines(fd_, TIOCMBIS, &raise);
  }
  writer_.attach(fd_);
  keep_screen_off_line(fd_);  // a sysop who named his own terminal's device
  return 0;
}

void SerialKit::transmit(std::string_view bytes) {
  if (fd_ < 0) return;
  writer_.send(bytes, [this] { return carrier_detected(); });
}

void SerialKit::close() {
  if (fd_ < 0) return;
  if (has_modem_lines_) {
    // Lower only what open raised; a line that was up stays up.
    int lower = kRaisedLines & ~saved_modem_lines_;
    if (lower != 0) os().modem_lines(fd_, TIOCMBIC, &lower);
  }
  // Gives back the status flags and the terminal settings remembered for the
  // device: everything as open found it, HUPCL included.
  writer_.detach();
  os().close(fd_);
  fd_ = -1;
  has_modem_lines_ = false;
  saved_modem_lines_ = 0;
}

bool SerialKit::carrier_detected() const {
  if (!has_modem_lines_) return true;
  int lines = 0;
  if (os().modem_lines(fd_, TIOCMGET, &lines) != 0) return true;  // a hang-up shows in the write
  return (lines & TIOCM_CD) != 0;
}

}  // namespace tndm
