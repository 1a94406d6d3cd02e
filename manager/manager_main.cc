#include "manager/manager_main.h"

#include <cstdio>
#include <string>

#include "common/program.h"
#include "manager/command_line.h"
#include "manager/command_loop.h"
#include "manager/command_run.h"

namespace tndm {
namespace {

constexpr const char* kUsage =
    "Usage: tndmmgr\n"
    "The sysop's full-screen editor of the alias file named in tndM.CFG in the current\n"
    "directory: browse, add, edit, delete, lock, allow, search, go to a record, and pack\n"
    "(the pack leaves a .BAK copy of the file as it was). Needs a terminal of 80 x 25 or more.\n"
    "Given a command, tndmmgr runs it on the same file instead and ends:\n";

}  // namespace

int manager_main(int argc, char** argv, TextScreen& screen, ScreenTerminal& terminal) {
  if (answer_help_or_version(argc, argv, "tndmmgr", std::string(kUsage) + kCommandUsage)) return 0;
  if (argc > 1) return run_command_line(argc, argv);
  if (std::string reason = terminal.start(); !reason.empty()) {
    std::fprintf(stderr, "tndmmgr: %s\n", reason.c_str());
    return 0;
  }
  ManagerOutcome outcome = run_manager(screen, terminal);
  // After Q and after the error exit the last screen stays visible.
  terminal.restore_showing_screen();
  if (outcome.end == ManagerEnd::fatal) fatal_report(outcome.error_number, outcome.location, "TNDMMGR");
  end_program();
}

}  // namespace tndm
