/*
 * Checks serial set-up for a door run: how the port setting gives an IRQ and base address, how the
 * port digit gives a port value, and what set_up_serial passes to the caller line, writes to the
 * callers log and sets as launch options. Log lines are 62 bytes plus CR LF, and substr(64) skips
 * the status 1 line that opens the log.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "door/run/caller_link.h"
#include "door/run/status_log.h"
#include "door_state_fixture.h"

namespace tndm {
namespace {

using testing::read_file;

// After IRQ comes its number; the three characters after the blank are read as hex digits, so 2F8
// gives 760, 2f8 is read as 228 hex, 552, x2F as 02F hex, 47, and a lone 2 as 222 hex, 546.
TEST(PortSetting, IrqAndBaseAddress) {
  struct Case {
    const char* setting;
    bool irq_mode;
    int irq;
    int base_address;
  } cases[] = {
      {"IRQ5 2F8", true, 5, 760},
      {"IRQ10 3E8", true, 10, 1000},
      {"IRQ4 3F8", true, 4, 1016},
      {"IRQ5 2f8", true, 5, 552},   // f counts as the 2 before it
      {"IRQ5 x2F", true, 5, 47},    // a first non-digit counts as 0
      {"IRQ3 2", true, 3, 546},     // missing characters repeat the last digit
      {"IRQ7", true, 7, 0},         // no blank: read from the first character, "IRQ"
      {"COM2", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names_irq(c.setting), c.irq_mode) << c.setting;
    if (!c.irq_mode) continue;
    EXPECT_EQ(irq_of(c.setting), c.irq) << c.setting;
    EXPECT_EQ(base_address_of(c.setting), c.base_address) << c.setting;
  }
}

TEST(PortSetting, PortDigit) {
  // Only a digit gives a port value; a letter or an empty string gives 0.
  EXPECT_EQ(port_value_of("2"), 2);
  EXPECT_EQ(port_value_of("9"), 9);
  EXPECT_EQ(port_value_of("A"), 0);
  EXPECT_EQ(port_value_of(""), 0);
}

class SerialSetUp : public testing::DoorStateTest {
 protected:
  // Each case logs to CALLERS for a remote caller on port 2 at 38400 with error correction on.
  SerialSetUp() {
    state.config.callers_log = "CALLERS";
    state.logging = true;
    open_log(state);
    state.com_port = "2";
    state.port_speed = "38400";
    state.error_corrected = "-1";
  }
  std::string log() { return read_file(dir / "CALLERS"); }
};

// A COM setting opens port value 2 with no IRQ, turns speed 38400 and -1 into " /C:7 /ERR", and
// with tracing logs an opening line just before status 10.
TEST_F(SerialSetUp, PortNumberWithoutIrq) {
  state.config.port_setting = "COM2";
  state.trace_mode = true;
  set_up_serial(state);
  EXPECT_EQ(line.calls, (std::vector<std::string>{"choose_port", "open"}));
  EXPECT_EQ(line.ports.at(0), (RecordingCallerLine::PortChoice{2, 0}));
  EXPECT_EQ(state.launch_options, " /C:7 /ERR");
  EXPECT_EQ(log().substr(64), pad_right(" Opening COM 2 at 38400", 62) + "\r\n" +
                                  pad_right("      Opened COM port COM2 as 2", 62) + "\r\n");
}

// The base address, not the port digit, becomes the line's port value, and the trace adds the IRQ.
TEST_F(SerialSetUp, IrqSettingOpensTheBaseAddressAndTracesTheIrq) {
  state.config.port_setting = "IRQ5 2F8";
  state.trace_mode = true;
  set_up_serial(state);
  EXPECT_EQ(line.ports.at(0), (RecordingCallerLine::PortChoice{760, 5}));
  EXPECT_EQ(line.opens, 1);
  EXPECT_EQ(log().substr(64), pad_right(" Opening COM 2 at 38400 using IRQ 5", 62) + "\r\n" +
                                  pad_right("      Opened COM port IRQ5 2F8 as 760", 62) + "\r\n");
}

TEST_F(SerialSetUp, TraceNamesTheLinkThatReplacesTheSerialPort) {
  state.config.port_setting = "IRQ5 2F8";
  state.trace_mode = true;
  state.link_name = "stdio";
  set_up_serial(state);
  EXPECT_EQ(log().substr(64, 64), pad_right(" Opening COM 2 at 38400 using IRQ 5 via stdio", 62) + "\r\n");
}

TEST_F(SerialSetUp, StatusTenIsLoggedBeforeTheOpen) {
  // Reads the log from inside open, so the check sees what was written before the device was
  // opened.
  class LogAtOpen : public RecordingCallerLine {
   public:
    int open() override {
      log_at_open = read_file("CALLERS");
      return RecordingCallerLine::open();
    }
    std::string log_at_open;
  } watching;
  // Trace mode is off here, so status 10 is the only line after status 1.
  RunState remote(watching, &watching);
  remote.config = state.config;
  remote.config.port_setting = "COM2";
  remote.logging = true;
  remote.com_port = "2";
  set_up_serial(remote);
  EXPECT_EQ(watching.log_at_open.substr(64), pad_right("      Opened COM port COM2 as 2", 62) + "\r\n");
}

// The line is still opened once with port value 0, but the log keeps only its 64-byte first line.
TEST_F(SerialSetUp, PortValueZeroOpensNothingAndLogsNoStatusTen) {
  state.com_port = "";  // a PCBOARD.SYS too short to hold the digit
  set_up_serial(state);
  EXPECT_EQ(line.ports.at(0).port_value, 0);
  EXPECT_EQ(line.opens, 1);
  EXPECT_EQ(log().size(), 64u) << "only status 1";
}

// The run error number is the one mapped from the open's errno, and the location is moved from 60
// to 300.
TEST_F(SerialSetUp, DeviceThatCannotBeOpenedIsARunErrorAtThreeHundred) {
  line.open_error = EACCES;
  state.location = 60;
  try {
    set_up_serial(state);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), error_from_errno(EACCES));
    EXPECT_EQ(state.location, 300);
  }
}

// A remote caller gets the message without a line end; in local mode the program name drops out,
// nothing more is sent and the launch options become " /LOCALON".
TEST_F(SerialSetUp, LoadingMessage) {
  state.config.second_board_name = "The Other Board";
  show_loading_message(state);
  EXPECT_EQ(screen.output, "Loading Tandemidentity at The Other Board\n");
  EXPECT_EQ(line.sent(), "Loading Tandemidentity at The Other Board") << "no line end to the caller";

  screen.output.clear();
  state.local_mode = true;
  show_loading_message(state);
  EXPECT_EQ(screen.output, "Loading The Other Board\n");
  EXPECT_EQ(line.transmits.size(), 1u);
  EXPECT_EQ(state.launch_options, " /LOCALON");
}

}  // namespace
}  // namespace tndm
