#include "platform/line/serial_kit.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "platform/line/line_writer.h"
#include "platform/os/os.h"
#include "platform/os/simulated_clock.h"

namespace tndm {
namespace {

// Written through a second slave descriptor after the kit's bytes: the
// master sees it only once everything before it has arrived.
constexpr std::string_view kEndMark = "<<end>>";

// Opens the kit on the port `port_value` names.
int open_port(SerialKit& kit, int port_value, int irq = 0) {
  kit.choose_port(port_value, irq);
  return kit.open();
}

void set_com(int number, const std::string& device) {
  ::setenv(("TNDM_COM" + std::to_string(number)).c_str(), device.c_str(), 1);
}

// A pty standing in for the caller's line: the kit opens the slave, the test
// reads what the caller receives from the master.
class SerialKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int number = 1; number <= 4; ++number) ::unsetenv(("TNDM_COM" + std::to_string(number)).c_str());
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_path_ = ::ptsname(master_);
    observer_ = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(observer_, 0);
  }

  void TearDown() override {
    for (int number = 1; number <= 4; ++number) ::unsetenv(("TNDM_COM" + std::to_string(number)).c_str());
    if (observer_ >= 0) ::close(observer_);
    if (master_ >= 0) ::close(master_);
  }

  // Everything the caller received up to the end mark, which is sent here.
  // Reads concurrently with `send`, so a text larger than the pty buffer works.
  template <typename Send>
  std::string receive_while(Send send) {
    auto received = std::async(std::launch::async, [this] { return read_to_end_mark(); });
    send();
    EXPECT_EQ(::write(observer_, kEndMark.data(), kEndMark.size()), ssize_t(kEndMark.size()));
    return received.get();
  }

  std::string read_to_end_mark() {
    std::string received;
    while (received.size() < kEndMark.size() ||
           received.compare(received.size() - kEndMark.size(), kEndMark.size(), kEndMark) != 0) {
      ::pollfd watch{master_, POLLIN, 0};
      if (::poll(&watch, 1, 10000) != 1) {
        ADD_FAILURE() << "no end mark after " << received.size() << " bytes";
        return received;
      }
      char chunk[4096];
      const ssize_t got = ::read(master_, chunk, sizeof chunk);
      if (got <= 0) return received;
      received.append(chunk, static_cast<std::size_t>(got));
    }
    received.resize(received.size() - kEndMark.size());
    return received;
  }

  ::termios line_settings() {
    ::termios line{};
    EXPECT_EQ(::tcgetattr(observer_, &line), 0);
    return line;
  }

  int master_ = -1;
  int observer_ = -1;
  std::string slave_path_;
};

TEST(SerialKitDevice, PortNumbersAndBaseAddressesNameTheFourPorts) {
  for (int number = 1; number <= 4; ++number) ::unsetenv(("TNDM_COM" + std::to_string(number)).c_str());
  const struct {
    int port_value;
    const char* device;
  } cases[] = {
      {1, "/dev/ttyS0"},    {2, "/dev/ttyS1"},    {3, "/dev/ttyS2"},    {4, "/dev/ttyS3"},
      {0x3F8, "/dev/ttyS0"}, {0x2F8, "/dev/ttyS1"}, {0x3E8, "/dev/ttyS2"}, {0x2E8, "/dev/ttyS3"},
      {0, ""},              {5, ""},              {9, ""},              {-1, ""},
      {0x3F9, ""},          {0x2F0, ""},          {552, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SerialKit::device_for_port(c.port_value), c.device) << "port value " << c.port_value;
  }
  set_com(2, "/dev/ttyUSB0");
  EXPECT_EQ(SerialKit::device_for_port(760), "/dev/ttyUSB0");
  set_com(2, "");
  EXPECT_EQ(SerialKit::device_for_port(2), "/dev/ttyS1");
  ::unsetenv("TNDM_COM2");
}

TEST_F(SerialKitTest, PortTwoByNumberOrBaseAddressReachesTheNamedDevice) {
  set_com(2, slave_path_);
  for (const int port_value : {2, 760}) {
    SerialKit kit;
    ASSERT_EQ(open_port(kit, port_value), 0);
    EXPECT_TRUE(kit.is_open()) << "port value " << port_value;
    EXPECT_EQ(receive_while([&] { kit.transmit("Loading"); }), "Loading") << "port value " << port_value;
    kit.close();
  }
}

TEST_F(SerialKitTest, KitWithADeviceOfItsOwnOpensItForEveryPortValue) {
  for (const int port_value : {0, 1, 7, 760}) {
    SerialKit kit(slave_path_);
    ASSERT_EQ(open_port(kit, port_value), 0) << "port value " << port_value;
    EXPECT_EQ(receive_while([&] { kit.transmit("via"); }), "via") << "port value " << port_value;
    kit.close();
  }
}

TEST_F(SerialKitTest, OtherPortValuesOpenNothingAndSendNothing) {
  for (int number = 1; number <= 4; ++number) set_com(number, slave_path_);
  for (const int port_value : {0, 5, 9, 0x3F9, 552}) {
    SerialKit kit;
    ASSERT_EQ(open_port(kit, port_value, 3), 0);
    EXPECT_FALSE(kit.is_open()) << "port value " << port_value;
    EXPECT_EQ(receive_while([&] { kit.transmit("lost?"); }), "") << "port value " << port_value;
    kit.close();
  }
}

TEST_F(SerialKitTest, BytesArriveUnchangedAndInOrder) {
  set_com(2, slave_path_);
  // Every byte value, CR LF and lone LF among them, repeated well past what
  // the pty holds, so the kit has to wait for the caller's side to drain.
  std::string text = "Line one\r\nLine two\n";
  for (int round = 0; round < 1024; ++round) {
    for (int byte = 0; byte < 256; ++byte) text += static_cast<char>(byte);
  }
  SerialKit kit;
  ASSERT_EQ(open_port(kit, 2), 0);
  const std::string received = receive_while([&] { kit.transmit(text); });
  EXPECT_EQ(received.size(), text.size());
  EXPECT_TRUE(received == text) << "the bytes were changed on the way";
}

TEST_F(SerialKitTest, OpenKeepsSpeedAndFormatAndCloseRestoresEverySetting) {
  ::termios board = line_settings();
  ::cfsetispeed(&board, B2400);
  ::cfsetospeed(&board, B2400);
  board.c_cflag = (board.c_cflag & ~CSIZE) | CS7 | PARENB | HUPCL;
  board.c_oflag |= OPOST | ONLCR;
  ASSERT_EQ(::tcsetattr(observer_, TCSANOW, &board), 0);
  board = line_settings();

  set_com(2, slave_path_);
  SerialKit kit;
  ASSERT_EQ(open_port(kit, 760, 3), 0);
  const ::termios during = line_settings();
  EXPECT_EQ(::cfgetospeed(&during), B2400);
  EXPECT_EQ(during.c_cflag, board.c_cflag);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  kit.close();

  const ::termios after = line_settings();
  EXPECT_EQ(after.c_cflag, board.c_cflag) << "HUPCL is the board's to keep";
  EXPECT_EQ(after.c_oflag, board.c_oflag);
  EXPECT_EQ(after.c_iflag, board.c_iflag);
  EXPECT_EQ(after.c_lflag, board.c_lflag);
  EXPECT_EQ(::cfgetospeed(&after), B2400);
}

TEST_F(SerialKitTest, HangUpEndsTransmitWithoutError) {
  set_com(2, slave_path_);
  const std::string text(1 << 20, 'x');

  SerialKit kit;
  ASSERT_EQ(open_port(kit, 2), 0);
  // The caller hangs up while the kit waits for room: the caller's side reads
  // a little of the text, then goes away.
  auto hang_up = std::async(std::launch::async, [this] {
    char first[16];
    ::pollfd watch{master_, POLLIN, 0};
    ::poll(&watch, 1, 10000);
    const ssize_t got = ::read(master_, first, sizeof first);
    ::close(master_);
    master_ = -1;
    return got;
  });
  kit.transmit(text);
  EXPECT_GT(hang_up.get(), 0);

  // After the hang-up every transmit returns at once.
  kit.transmit(text);
  kit.close();
  EXPECT_FALSE(kit.is_open());
}

TEST_F(SerialKitTest, LineThatTakesNothingForTheStallLimitIsCarrierLost) {
  // Nobody reads the caller's side: a bridge that stopped reading, or CTS
  // held low while carrier stays up.
  set_com(2, slave_path_);
  SerialKit kit;
  ASSERT_EQ(open_port(kit, 2), 0);
  SimulatedClock clock;
  set_clock(&clock);
  const auto start = std::chrono::steady_clock::now();
  kit.transmit(std::string(1 << 20, 'z'));
  // The pty takes the last bytes it has room for a little later, in real
  // time, while the clock runs through its waits at once: the limit counts
  // from whenever that was. (line_writer_test.cc shows the exact count.)
  EXPECT_GE(clock.elapsed(), kStallLimit);
  EXPECT_LT(clock.elapsed(), 2 * kStallLimit);
  const auto again = clock.elapsed();
  kit.transmit("more");
  EXPECT_EQ(clock.elapsed(), again) << "a gone caller costs no more waiting";
  set_clock(nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the kit slept for real";
  kit.close();
}

// The system with a pty that plays a line with modem lines: DTR, RTS and
// carrier detect live here instead of in a UART.
class ModemLineOs : public Os {
 public:
  explicit ModemLineOs(int lines) : lines_(lines) {}

  int lines() const { return lines_; }

  // How many more carrier looks find the carrier present.
  int carrier_answers_left = 1 << 30;

  int modem_lines(int /*fd*/, unsigned long request, int* lines) override {
    switch (request) {
      case TIOCMGET:
        *lines = lines_;
        if (carrier_answers_left-- <= 0) *lines &= ~TIOCM_CD;
        return 0;
      case TIOCMBIS: lines_ |= *lines; return 0;
      case TIOCMBIC: lines_ &= ~*lines; return 0;
      default: errno = EINVAL; return -1;
    }
  }

 private:
  int lines_;
};

TEST_F(SerialKitTest, OpenRaisesDtrAndRtsAndCloseOnlyLowersWhatItRaised) {
  set_com(2, slave_path_);
  for (const int before : {TIOCM_DTR | TIOCM_RTS | TIOCM_CD, TIOCM_DTR | TIOCM_CD, TIOCM_RTS | TIOCM_CD,
                           TIOCM_CD, 0}) {
    ModemLineOs modem(before);
    ScopedOs installed(&modem);
    SerialKit kit;
    ASSERT_EQ(open_port(kit, 2), 0);
    EXPECT_EQ(modem.lines(), before | TIOCM_DTR | TIOCM_RTS) << "lines before open " << before;
    kit.close();
    EXPECT_EQ(modem.lines(), before) << "lines before open " << before;
  }
}

TEST_F(SerialKitTest, DroppedCarrierStopsTheRestOfTheText) {
  set_com(2, slave_path_);
  const std::string text(1 << 20, 'y');
  for (const int answers_with_carrier : {0, 1}) {
    ModemLineOs modem(TIOCM_DTR | TIOCM_RTS | TIOCM_CD);
    ScopedOs installed(&modem);
    SerialKit kit;
    ASSERT_EQ(open_port(kit, 2), 0);
    modem.carrier_answers_left = answers_with_carrier;
    const std::string received = receive_while([&] { kit.transmit(text); });
    if (answers_with_carrier == 0) {
      EXPECT_EQ(received, "");
    } else {
      EXPECT_GT(received.size(), 0u);
      EXPECT_LT(received.size(), text.size()) << "sent on after the carrier dropped";
    }
    kit.close();
  }
}

TEST_F(SerialKitTest, MissingDeviceReturnsItsErrno) {
  set_com(2, "/nonexistent/serial/line");
  SerialKit kit;
  EXPECT_EQ(open_port(kit, 2), ENOENT);
  EXPECT_FALSE(kit.is_open());
  kit.transmit("nothing");
  kit.close();
}

// Only a character device is a line: the null device is used as it is, while
// a board file named by mistake, a folder or a FIFO is refused unopened and
// keeps its bytes.
TEST_F(SerialKitTest, PathThatIsNoCharacterDeviceIsRefusedAndLeftAsItIs) {
  set_com(3, "/dev/null");
  {
    SerialKit kit;
    ASSERT_EQ(open_port(kit, 0x3E8), 0);
    EXPECT_TRUE(kit.is_open());
    kit.transmit("A\r\nB\n\xB3");
  }
  char folder[] = "/tmp/serial_kit_test_XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/USERS";
  const std::string fifo = std::string(folder) + "/FIFO";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::write(fd, "SYSOP", 5), 5);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {file, std::string(folder), fifo}) {
    set_com(3, path);
    SerialKit kit;
    EXPECT_EQ(open_port(kit, 0x3E8), EBADF) << path;
    EXPECT_FALSE(kit.is_open()) << path;
    kit.transmit("Loading");
  }
  char contents[16] = {};
  const ssize_t got = ::pread(fd, contents, sizeof contents, 0);
  ::close(fd);
  ::unlink(file.c_str());
  ::unlink(fifo.c_str());
  ::rmdir(folder);
  EXPECT_EQ(std::string(contents, got > 0 ? got : 0), "SYSOP");
}

}  // namespace
}  // namespace tndm
