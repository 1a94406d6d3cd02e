// The manager's run: start-up (frame, configuration, alias file, new-file
// set-up), then the loop that shows the current record, reads a command,
// carries it out and writes a changed record back in the same pass.
#pragma once

#include <string_view>

#include "common/board/configuration.h"
#include "manager/screen/error_exit.h"
#include "platform/screen/keyboard.h"
#include "platform/screen/text_screen.h"

namespace tndm {

enum class Command {
  next,         // "" (Enter alone)
  allow,        // A
  remove,       // D
  edit,         // E
  find_second,  // F
  lock,         // L
  add,          // N
  pack,         // P
  quit,         // Q
  find_first,   // S
  previous,     // "-"
  go_to,        // anything else: a record number, or nothing at all
};

// The command an entry names; the entry is compared whole, after
// upper-casing (so "QUIT" is not Q but a go-to that leads nowhere).
Command command_for(std::string_view upper_case_entry);

// Runs the manager on `screen` and `keyboard` with the configuration file at
// `configuration_path` (tndM.CFG in the current directory), until Q, the end of the keyboard's keys, or a failure.
// A failure is reported through the error exit at the cursor. Every file is
// closed on return; the screen keeps its last contents.
ManagerOutcome run_manager(TextScreen& screen, Keyboard& keyboard,
                           std::string_view configuration_path = kSuiteConfigurationName);

}  // namespace tndm
