// tndm, the door: started by the first board when a caller chooses it, it
// hands him on into the second board under his account there.
#include <cstring>

#include "common/program.h"
#include "common/run_error.h"
#include "door/caller_line_choice.h"
#include "door/config_check.h"
#include "door/driver.h"
#include "door/status_log.h"
#include "platform/serial_kit.h"
#include "platform/standard_streams.h"

namespace {

constexpr const char* kUsage =
    "Usage: tndm [CONFIG]\n"
    "       tndm --check [CONFIG]\n"
    "Started by the first board when a caller chooses the door: reads CONFIG\n"
    "(tndm.cfg in the current directory when none is given), writes the second\n"
    "board's PCBOARD.SYS and tndm$.bat, and logs to the CALLERS log.\n"
    "--check tells what the door makes of each line of CONFIG and writes nothing.\n"
    "See tndm(1) and tndm.cfg(5).";

}  // namespace

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  if (tndm::answer_help_or_version(argc, argv, "tndm", kUsage)) return 0;
  if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
    tndm::SerialKit unopened;  // the check reaches no caller
    tndm::RunState state(unopened);
    return tndm::check_configuration(state, tndm::command_tail(argc - 1, argv + 1));
  }
  tndm::CallerLine line = tndm::caller_line_from_environment(tndm::kWorkChannel);
  tndm::RunState state(*line.port);
  state.link_name = line.name;
  try {
    tndm::run_door(state, tndm::command_tail(argc, argv));
  } catch (const tndm::RunError& failure) {
    tndm::handle_failure(state, failure);
  }
}
