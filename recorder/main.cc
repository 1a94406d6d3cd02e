// tndmlink: the new-pair recorder. Started with no arguments in the node's
// directory, after a caller's new-user registration on the second board.
#include "common/program.h"
#include "recorder/recorder_run.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  if (tndm::answer_help_or_version(
          argc, argv, "tndmlink",
          "Usage: tndmlink\n"
          "Run after a caller's new-user registration on the second board. Reads tndM.CFG in the\n"
          "current directory, pairs the caller's first-board name with the newest second-board\n"
          "user in the alias file unless either already has a pair, and logs one CALLERS line.\n"
          "See tndmlink(1) and tndm.cfg(5)."))
    return 0;
  tndm::run_recorder();
}
