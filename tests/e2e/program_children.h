// The three programs as bodies for a forked child (support/program_child.h),
// each run through the main body its main runs, and the small installations
// the fault and stress tests run them on.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "door/door_main.h"
#include "door_fixture.h"
#include "manager/manager_main.h"
#include "platform/line/recording_caller_line.h"
#include "platform/screen/screen_terminal.h"
#include "platform/screen/text_screen.h"
#include "recorder/recorder_main.h"
#include "support/board_builders.h"
#include "support/file_tree.h"
#include "support/main_arguments.h"

namespace tndm::testing {

// tndm with `arguments` after its name. Its caller's line records what it is
// sent (the installations' callers are local, so nothing is), whatever the
// environment of the test run says.
inline void door_main_program(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "tndm");
  MainArguments main_arguments(std::move(arguments));
  std::exit(door_main(main_arguments.argc(), main_arguments.argv(),
                      [](int) { return ChosenLine{std::make_unique<RecordingCallerLine>(), "", ""}; }));
}

// The door's run, with no arguments.
inline void door_program() { door_main_program({}); }

inline void recorder_program() {
  MainArguments arguments({"tndmlink"});
  std::exit(recorder_main(arguments.argc(), arguments.argv()));
}

// tndmmgr with `arguments` after its name; `keys` are typed on its screen,
// which its end writes to standard output, so the parent sees the error
// report.
inline void manager_main_program(std::vector<std::string> arguments, const std::string& keys) {
  arguments.insert(arguments.begin(), "tndmmgr");
  MainArguments main_arguments(std::move(arguments));
  TextScreen screen;
  ScriptedTerminal terminal(screen, keys);
  std::exit(manager_main(main_arguments.argc(), main_arguments.argv(), screen, terminal));
}

// tndmmgr with `arguments` after its name: one command.
inline void manager_command_program(std::vector<std::string> arguments) {
  manager_main_program(std::move(arguments), "");
}

// The manager's full screen with `keys` typed.
inline void manager_program(const std::string& keys) { manager_main_program({}, keys); }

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
