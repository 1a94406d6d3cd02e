#include "door/door_main.h"

#include <cstring>
#include <string>

#include "common/runtime/program.h"
#include "common/runtime/run_error.h"
#include "door/check/config_check.h"
#include "door/run/driver.h"
#include "door/run/status_log.h"
#include "platform/line/hang_up.h"
#include "platform/line/serial_kit.h"

namespace tndm {
namespace {

constexpr const char* kUsage =
    "Usage: tndm [CONFIG]\n"
    "       tndm --check [CONFIG]\n"
    "Started by the first board when a caller chooses the door: reads CONFIG\n"
    "(tndm.cfg in the current directory when none is given), writes the second\n"
    "board's PCBOARD.SYS and tndm$.bat, and logs to the CALLERS log.\n"
    "--check tells what the door makes of each line of CONFIG and writes nothing.\n"
    "See tndm(1) and tndm.cfg(5).";

// The first argument that looks like an option and is none of tndm's, or
// nullptr. A configuration path never begins with "-" on a board.
const char* unknown_option(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    if (i == 1 && std::strcmp(argv[i], "--check") == 0) continue;
    return argv[i];
  }
  return nullptr;
}

}  // namespace

int door_main(int argc, char** argv, const CallerLineSource& choose_line) {
  if (answer_help_or_version(argc, argv, "tndm", kUsage)) return 0;
  if (const char* option = unknown_option(argc, argv)) {
    const std::string given(option);
    const bool stands_alone = given == "--help" || given == "-h" || given == "--version";
    return refuse_usage("tndm", stands_alone ? given + " is given alone" : "unknown option \"" + given + "\"", kUsage);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
    SerialKit unopened;  // the check reaches no caller
    RunState state(unopened);
    return check_configuration(state, command_tail(argc - 1, argv + 1));
  }
  // A caller who hangs up is a lost carrier: the run still ends whole.
  take_hang_up_as_lost_carrier();
  ChosenLine line = choose_line(kWorkChannel);
  RunState state(*line.line, line.serial_port);
  state.link_name = line.name;
  state.link_kind = line.kind;
  try {
    run_door(state, command_tail(argc, argv));
  } catch (const RunError& failure) {
    handle_failure(state, failure);
  }
  return 0;
}

}  // namespace tndm
