// A remote caller: the door opens the line named through TNDM_COM2 (here a
// pseudo-terminal whose other side the test reads) and sends the caller the
// loading text and the display files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "door_fixture.h"

namespace tndm::testing {
namespace {

// A pseudo-terminal: the door writes on its device side, the test reads the
// other. The test keeps the device side open too, so the door's close never
// leaves the line without a holder.
class CallerPty {
 public:
  CallerPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) ADD_FAILURE() << "no pty";
    device_ = ::ptsname(master_);
    device_side_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~CallerPty() {
    ::close(device_side_);
    ::close(master_);
  }
  std::string environment() const { return "TNDM_COM2=" + device_; }

  // What reached the caller: everything up to `expected` bytes (the pty hands
  // bytes on asynchronously), then whatever else is still on its way.
  std::string received(size_t expected) {
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bytes.size() < expected && std::chrono::steady_clock::now() < deadline) take(bytes, 100);
    take(bytes, 200);
    return bytes;
  }

 private:
  void take(std::string& bytes, int wait_millis) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, wait_millis) <= 0) return;
    char buffer[512];
    for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  }

  int master_ = -1;
  int device_side_ = -1;
  std::string device_;
};

class DoorRemote : public DoorTest {
 protected:
  DoorRemote() {
    Caller remote;
    remote.com_port = "2";
    remote.connect_speed = "28800";
    set_caller(remote);
  }
  CallerPty line;
};

const std::string kLoadingText = "Loading Tandemidentity at The Second Board";

TEST_F(DoorRemote, KnownUserGetsTheLoadingTextWithoutALineEnd) {
  ProgramRun result = run({}, {line.environment()});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(line.received(kLoadingText.size()), kLoadingText);
  EXPECT_EQ(result.output, kLoadingText + "\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status10("COM2", 2), status2("JOHN DOE"), kStatus4}));
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /C:7 /ERR\r\n");
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));
}

TEST_F(DoorRemote, IrqSettingOpensTheBaseAddressAndDisplayLinesEndInCrLf) {
  Caller slower = caller;
  slower.port_speed = "2400";
  slower.error_corrected = "0";
  set_caller(slower);
  configure({{16, "NOTALLOW.TXT"}, {21, "IRQ3 2F8"}});
  write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "JOHN DOE", 'N', 'N')}));
  write("NOTALLOW.TXT", "Not yet.\n");
  ProgramRun result = run({}, {line.environment()});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string expected = kLoadingText + "Not yet.\r\n";
  EXPECT_EQ(line.received(expected.size()), expected);
  EXPECT_EQ(result.output, kLoadingText + "\nNot yet.\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status10("IRQ3 2F8", 760), kStatus7}));
}

TEST_F(DoorRemote, LockedOutCallerGetsTheDisplayButNoLoadingText) {
  configure({{14, "LOCKED.TXT"}});
  write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "JOHN DOE", 'Y', 'Y')}));
  write("LOCKED.TXT", "Locked out.\r\n");
  ProgramRun result = run({}, {line.environment()});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(line.received(13), "Locked out.\r\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status10("COM2", 2), kStatus6}));
  EXPECT_FALSE(exists("tndm$.bat"));
}

TEST_F(DoorRemote, SpeedCodeAndErrorCorrection) {
  Caller slower = caller;
  slower.port_speed = "2400";  // "2400 " in the file
  slower.error_corrected = "0";
  set_caller(slower);
  ASSERT_EQ(run({}, {line.environment()}).exit_code, 0);
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /C:3\r\n");

  slower.port_speed = "14400";
  set_caller(slower);
  ASSERT_EQ(run({}, {line.environment()}).exit_code, 0);
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /C:\r\n");
}

TEST_F(DoorRemote, LineThatCannotBeOpenedIsAFailureAfterStatusTen) {
  ProgramRun result = run({}, {"TNDM_COM2=/nonexistent/ttyS9"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Error number  53  located at line  300 \n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status10("COM2", 2), "TNDM Fatal Error 53 at 300"}));
  EXPECT_FALSE(exists("tndm$.bat"));
}

TEST_F(DoorRemote, PortDigitWithoutSerialPortOpensNothing) {
  Caller odd = caller;
  odd.com_port = "7";  // neither a port number nor a base address
  set_caller(odd);
  ProgramRun result = run({}, {line.environment()});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status10("COM2", 7), status2("JOHN DOE"), kStatus4}));
  EXPECT_EQ(line.received(0), "");
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /C:7 /ERR\r\n");
}

}  // namespace
}  // namespace tndm::testing
