// tndmmgr with a command instead of the full screen. The command runs on the
// same start-up, record commands, look-ups and pack as the screen commands,
// on the same file runtime with its sharing and locks, so it is safe beside
// doors, recorders and a screen manager on other nodes; only the input (the
// arguments) and the output (lines on standard output) differ.
//
// Exit codes: 0 done; 1 the change was refused (a failure of the runtime, a
// record or name not found, a bad row in an import) or check found
// problems; 2 bad usage. Each failure is one line on standard error:
// "tndmmgr: error 70 (Permission denied) while packing TNDM.NAM".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/board/configuration.h"

namespace tndm {

struct CommandResult {
  int exit_code = 0;
  std::string output;  // for standard output
  std::string errors;  // for standard error
  friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

// Runs the command in `arguments` (the program's arguments without its name
// and without a configuration path) on the alias file that the configuration
// file at `configuration_path` names. Every file is closed on return.
//
// - list, export: records 4 on, as manager/command/pair_listing.h writes them.
// - add: the pair after the last record, as N adds it (unlocked and allowed
//   unless --locked, --not-allowed).
// - delete, lock, unlock, allow, disallow: the record chosen by NUMBER (1 to
//   the last record), or the first pair, not deleted, whose first or second
//   name is NAME; changed as D, L and A change it (lock and allow set the
//   flag to "Y", unlock and disallow to "N"), written at once.
// - pack: as P; with --wait, a pack refused (70) because another program has
//   the file open is tried again every second until the time is up.
// - import: every row of the CSV file checked first (manager/command/pair_import.h);
//   one bad row and nothing is added, each bad row reported with its line.
// - check: the problems of manager/command/alias_check.h, one line each, and a
//   summary; the USERS file of line 4 is used when it can be read.
// The changing commands give a file of fewer than 3 records its head records
// first, as the screen's start-up does; list, export and check write nothing
// and refuse a missing alias file (53).
CommandResult run_command(const std::vector<std::string_view>& arguments,
                          std::string_view configuration_path = kSuiteConfigurationName);

// run_command on the command in `arguments`: writes the output and the errors
// to standard output and standard error and returns the exit code.
int run_command_line(const std::vector<std::string_view>& arguments, std::string_view configuration_path);

}  // namespace tndm
