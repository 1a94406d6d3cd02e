#include "recorder/recorder_main.h"

#include "common/program.h"
#include "recorder/recorder_run.h"

namespace tndm {

int recorder_main(int argc, char** argv) {
  if (answer_help_or_version(
          argc, argv, "tndmlink",
          "Usage: tndmlink\n"
          "Run after a caller's new-user registration on the second board. Reads tndM.CFG in the\n"
          "current directory, pairs the caller's first-board name with the newest second-board\n"
          "user in the alias file unless either already has a pair, and logs one CALLERS line.\n"
          "See tndmlink(1) and tndm.cfg(5)."))
    return 0;
  run_recorder();
  return 0;
}

}  // namespace tndm
