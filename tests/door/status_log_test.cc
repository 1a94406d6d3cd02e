/*
 * Checks the callers log of a door run: the text of each numbered status, when lines reach the
 * log, and that the stages ending a run and the failure handler return instead of ending the
 * process. The fixture's fixed clock gives 09:05 in the first status line, and each log line is
 * padded or cut to 62 bytes plus CR LF.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "door/run/alias_policy.h"
#include "door/run/status_log.h"
#include "door/run/user_update.h"
#include "door_state_fixture.h"
#include "support/board_builders.h"
#include "support/child_process.h"

namespace tndm {
namespace {

using testing::name25;
using testing::read_file;

class StatusLog : public testing::DoorStateTest {};

// Status 2 puts the 25-byte name after a 25-byte prefix, 50 bytes in all; status 5 carries an
// error number and location, and codes without a text, 9 and 0 here, share one fallback line.
TEST_F(StatusLog, StatusTexts) {
  state.second_account_name = name25("JOHN DOE");
  state.config.port_setting = "IRQ5 2F8";
  state.port_value = 760;
  struct Case {
    int code;
    std::string text;
  } cases[] = {
      {1, "09:05 Tandemidentity ver.2.7"},
      {2, "      User Logged in as: JOHN DOE                 "},
      {3, "      User Not Listed in TNDM.NAM - New User"},
      {4, "      First time in TNDM today"},
      {6, "   User LOCKed out by Sysop"},
      {7, "   User NOT ALLOWed by Sysop"},
      {8, " Error: USER not found in USERS file!"},
      {10, "      Opened COM port IRQ5 2F8 as 760"},
      {9, "* TNDM Does Not know how to handle this!"},
      {0, "* TNDM Does Not know how to handle this!"},
  };
  for (const Case& c : cases) EXPECT_EQ(status_text(state, c.code), c.text) << "status " << c.code;
  EXPECT_EQ(status_text(state, 5, 53, 126), "TNDM Fatal Error 53 at 126");
  EXPECT_EQ(status_text(state, 2).size(), 50u);
  // A link shows itself where the port name is empty; a named port stays.
  state.link_kind = "stdio";
  state.port_value = 1;
  EXPECT_EQ(status_text(state, 10), "      Opened COM port IRQ5 2F8 as 1");
  state.config.port_setting = "";
  EXPECT_EQ(status_text(state, 10), "      Opened COM port stdio as 1");
}

// Nothing is written while logging is off; with logging and trace mode on, the 77-byte trace line
// is cut to 62 bytes before its CR LF.
TEST_F(StatusLog, LinesGoToTheLogOnlyWhenLoggingAndTracing) {
  state.config.callers_log = "CALLERS";
  state.logging = false;
  open_log(state);
  report_status(state, 4);
  trace(state, "not traced");
  EXPECT_EQ(read_file(dir / "CALLERS"), "");

  state.logging = true;
  state.trace_mode = true;
  report_status(state, 4);
  trace(state, "traced " + std::string(70, 'x'));
  EXPECT_EQ(read_file(dir / "CALLERS"), pad_right("      First time in TNDM today", 62) + "\r\n" + "traced " +
                                            std::string(55, 'x') + "\r\n");
}

// Nothing but the driver ends a run: an ending stage writes its status line
// as the run's last and returns, and so do the log writer, the exit routine
// and the error handler. Each runs in a child whose body, returning, ends it
// with exit code 99; an end from inside would give 0.
constexpr int kBodyReturned = 99;

// The child's exit code tells whether the body returned, giving 99, or ended the process itself.
int exit_code_of(const std::function<void()>& body) { return testing::ChildProcess({}, body).wait().exit_code; }

TEST_F(StatusLog, EndingStagesWriteTheLastLineAndReturnToTheDriver) {
  const struct {
    void (*stage)(RunState&);
    const char* line;
  } cases[] = {
      {run_locked_out_stage, "   User LOCKed out by Sysop"},
      {run_not_allowed_stage, "   User NOT ALLOWed by Sysop"},
      {run_not_found_ending, "      Opened COM port 1 as 1"},
  };
  state.config.callers_log = "CALLERS";
  state.config.port_setting = "1";
  state.port_value = 1;
  state.logging = true;
  state.serial_set_up = true;
  for (const auto& c : cases) {
    std::remove("CALLERS");
    // end_after_log decides whether the exit routine runs; it must close the line exactly once and
    // the log channel, or the child exits with 1.
    const int code = exit_code_of([&] {
      open_log(state);
      c.stage(state);
      if (!state.end_after_log) return;
      exit_routine(state);
      if (line.closes != 1 || channel_is_open(kLogChannel)) std::_Exit(1);
    });
    EXPECT_EQ(code, kBodyReturned) << c.line;
    EXPECT_EQ(read_file(dir / "CALLERS"), pad_right("09:05 Tandemidentity ver.2.7", 62) + "\r\n" +
                                               pad_right(c.line, 62) + "\r\n")
        << c.line;
  }
}

TEST_F(StatusLog, HandlerLogsTheFailureEndsTheRunAndReturns) {
  state.config.callers_log = "CALLERS";
  // The handler prints error number and location on the screen, closes the log and leaves status 5
  // as the log's only line.
  const int code = exit_code_of([&] {
    open_log(state);
    state.location = 126;
    handle_failure(state, RunError(error::file_not_found));
    if (screen.output != "Error number  53  located at line  126 \n" || channel_is_open(kLogChannel)) std::_Exit(1);
  });
  EXPECT_EQ(code, kBodyReturned);
  EXPECT_EQ(read_file(dir / "CALLERS"), pad_right("TNDM Fatal Error 53 at 126", 62) + "\r\n");
}

}  // namespace
}  // namespace tndm
