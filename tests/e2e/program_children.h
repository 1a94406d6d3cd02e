// The three programs as bodies for a forked child (support/child_run.h), each
// run the way its main runs it, and the small installations the fault and
// stress tests run them on.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "common/program.h"
#include "common/run_error.h"
#include "door/driver.h"
#include "door/status_log.h"
#include "door_fixture.h"
#include "manager/command_loop.h"
#include "manager/command_run.h"
#include "manager/error_exit.h"
#include "manager/manager_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/recording_serial_port.h"
#include "platform/text_screen.h"
#include "recorder/recorder_run.h"
#include "support/board_builders.h"
#include "support/file_tree.h"

namespace tndm::testing {

// The door with `tail` as its command line, a local caller.
inline void door_program(const std::string& tail = "") {
  RecordingSerialPort line;
  RunState state(line);
  try {
    run_door(state, tail);
  } catch (const RunError& failure) {
    handle_failure(state, failure);
  }
}

inline void recorder_program() { run_recorder(); }

// tndmmgr with `arguments` after its name, as main runs a command.
inline void manager_command_program(std::vector<std::string> arguments) {
  std::vector<char*> argv{const_cast<char*>("tndmmgr")};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  std::exit(run_command_line(static_cast<int>(argv.size()), argv.data()));
}

// The manager with `keys` typed; its screen rows are written to standard
// output when it ends, so the parent sees the error report.
inline void manager_program(const std::string& keys) {
  TextScreen screen;
  ScriptedKeyboard keyboard(keys);
  ManagerOutcome outcome = run_manager(screen, keyboard);
  console().write_line(screen.dump());
  if (outcome.end == ManagerEnd::fatal) fatal_report(outcome.error_number, outcome.location, "TNDMMGR");
  end_program();
}

// A CALLERS log line of the board itself, as it stands before the suite runs.
inline std::string board_log_line(int n) { return log_lines({"Board line " + std::to_string(n)}); }

// The door's installation of door_fixture.h (JOHN SMITH paired with JOHN DOE,
// on his first call of the day) with a CALLERS log, a second PCBOARD.SYS and
// a launch batch left from earlier calls.
inline FileTree door_installation(const Caller& caller = Caller{}) {
  return {
      {"tndm.cfg", configuration_text()},
      {"PCB1/PCBOARD.SYS", pcboard_sys(caller)},
      {"PCB1/CALLERS", board_log_line(1) + board_log_line(2)},
      {"PCB2/USERS", users_file({{"SYSOP", 110}, {"MARY JONES", 20}, {"JOHN DOE", 20}})},
      {"PCB2/PWRD", pwrd_file()},
      {"PCB2/PCBOARD.SYS", pattern_bytes(128, 5)},
      {"TNDM.NAM", alias_file({alias_record("MARY SMITH", "MARY JONES"), alias_record("JOHN SMITH", "JOHN DOE")})},
      {"tndm$.bat", "CALL PCB2.BAT /C:7\r\n"},
  };
}

// A recorder's node: FRED FIRSTBOARD has just registered as JOHN NEWUSER.
inline FileTree recorder_installation() {
  return {
      {"tndM.CFG", configuration_lines(recorder_items())},
      {"PCBOARD.SYS", door_info_for("FRED FIRSTBOARD")},
      {"USERS", user_record("SYSOP") + user_record("OLD USER") + user_record("JOHN NEWUSER")},
      {"ALIAS.DAT", alias_head_records() + alias_record("OLD CALLER", "OLD USER")},
      {"CALLERS", board_log_line(1)},
  };
}

}  // namespace tndm::testing
