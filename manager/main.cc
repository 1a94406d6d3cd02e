// tndmmgr, the alias file manager: the sysop's full-screen editor of the
// alias file, run in the directory that holds tndM.CFG; given a command, it
// runs that one command instead of the screen.
#include <cstdio>

#include "common/program.h"
#include "manager/command_line.h"
#include "manager/command_loop.h"
#include "manager/command_run.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kUsage =
    "Usage: tndmmgr\n"
    "The sysop's full-screen editor of the alias file named in tndM.CFG in the current\n"
    "directory: browse, add, edit, delete, lock, allow, search, go to a record, and pack\n"
    "(the pack leaves a .BAK copy of the file as it was). Needs a terminal of 80 x 25 or more.\n"
    "Given a command, tndmmgr runs it on the same file instead and ends:\n";

}  // namespace

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  if (tndm::answer_help_or_version(argc, argv, "tndmmgr", std::string(kUsage) + tndm::kCommandUsage)) return 0;
  if (argc > 1) return tndm::run_command_line(argc, argv);
  tndm::TextScreen screen;
  tndm::Terminal terminal(screen);
  if (std::string reason = terminal.start(); !reason.empty()) {
    std::fprintf(stderr, "tndmmgr: %s\n", reason.c_str());
    return 0;
  }
  tndm::ManagerOutcome outcome = tndm::run_manager(screen, terminal);
  // After Q and after the error exit the last screen stays visible.
  terminal.restore_showing_screen();
  if (outcome.end == tndm::ManagerEnd::fatal)
    tndm::fatal_report(outcome.error_number, outcome.location, "TNDMMGR");
  tndm::end_program();
}
