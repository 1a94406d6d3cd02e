/*
 * Turns tndmlink's arguments into one recorder pass: help and version are answered first, then at
 * most one configuration path is accepted and handed to run_recorder.
 */
#include "recorder/recorder_main.h"

#include <string>

#include "common/board/configuration.h"
#include "common/runtime/program.h"
#include "recorder/recorder_run.h"

namespace tndm {
namespace {

constexpr const char* kUsage =
    "Usage: tndmlink [CONFIG]\n"
    "Run after a caller's new-user registration on the second board. Reads CONFIG (tndM.CFG\n"
    "in the current directory when none is given), pairs the caller's first-board name with\n"
    "the newest second-board user in the alias file unless either already has a pair, and\n"
    "logs one CALLERS line.\n"
    "See tndmlink(1) and tndm.cfg(5).";

}  // namespace

int recorder_main(int argc, char** argv) {
  if (answer_help_or_version(argc, argv, "tndmlink", kUsage)) return 0;
  if (argc > 2) return refuse_usage("tndmlink", "one configuration file at most", kUsage);
  const std::string path = argc == 2 ? argv[1] : kSuiteConfigurationName;
  // An empty path, or one starting with '-', counts as an unknown option, so "-x" is refused with
  // the usage instead of being opened as a file.
  if (path.empty() || path[0] == '-') return refuse_usage("tndmlink", "unknown option \"" + path + "\"", kUsage);
  run_recorder(path);
  return 0;
}

}  // namespace tndm
