#include "manager/manager_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/board/configuration.h"
#include "common/runtime/program.h"
#include "manager/command/command_line.h"
#include "manager/command/command_run.h"
#include "manager/screen/command_loop.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_probe.h"

namespace tndm {
namespace {

constexpr const char* kAbout =
    "The sysop's full-screen editor of the alias file that the configuration file names:\n"
    "browse, add, edit, delete, lock, allow, search, go to a record, and pack (the pack\n"
    "leaves a .BAK copy of the file as it was). Needs a terminal of at least 80 x 23.\n"
    "Given a command, tndmmgr runs it on the same file instead and ends.\n";

// Whether the first argument names the configuration file: no command name,
// no option, and something that exists where the DOS-style lookup leads. A
// word that is neither a command nor such a file is left to the command
// line, which refuses it as bad usage.
bool names_configuration(std::string_view argument) {
  if (argument.empty() || argument[0] == '-' || is_command_name(argument)) return false;
  std::optional<std::string> resolved = resolve_dos_path(argument);
  return resolved && !resolved->empty() && probe_file(*resolved).type != EntryType::missing;
}

}  // namespace

int manager_main(int argc, char** argv, TextScreen& screen, ScreenTerminal& terminal) {
  if (answer_help_or_version(argc, argv, "tndmmgr", std::string(kCommandUsage) + "\n" + kAbout + kSeeAlso)) return 0;
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::string configuration_path = kSuiteConfigurationName;
  if (!arguments.empty() && names_configuration(arguments.front())) {
    configuration_path = arguments.front();
    arguments.erase(arguments.begin());
  }
  if (!arguments.empty()) return run_command_line(arguments, configuration_path);
  if (std::string reason = terminal.start(); !reason.empty()) {
    std::fprintf(stderr, "tndmmgr: %s\n", reason.c_str());
    return 0;
  }
  ManagerOutcome outcome = run_manager(screen, terminal, configuration_path);
  // After Q and after the error exit the last screen stays visible.
  terminal.restore_showing_screen();
  if (outcome.end == ManagerEnd::fatal) fatal_report(outcome.error_number, outcome.location, "TNDMMGR");
  end_program();
}

}  // namespace tndm
