// tndmmgr's whole run, the body of its main: --help and --version, one
// command from the command line, or the full screen. main, the end-to-end
// tests and the benchmarks all run the manager through it.
#pragma once

#include "platform/screen/screen_terminal.h"
#include "platform/screen/text_screen.h"

namespace tndm {

// Runs tndmmgr with main's arguments, after main has prepared the standard
// streams (platform/os/standard_streams.h). `terminal` shows `screen`.
// - "--help" (or "-h") or "--version" alone: prints the usage or the
//   version and returns 0.
// - A first argument that is no command name and no option and names a file
//   that exists: the configuration file to read instead of tndM.CFG in the
//   current directory.
// - Any other arguments: the command they name (manager/command/command_run.h);
//   returns its exit code (2 for anything it does not understand).
// - None: the full screen. A terminal that cannot be started gets its reason
//   on standard error as "tndmmgr: ...", and 0 is returned. Otherwise the
//   manager's run (manager/screen/command_loop.h) on `screen` with keys from
//   `terminal`, then the terminal is given back with the last screen in
//   view, and the process ends: exit code 0, or 255 after the fatal report
//   when the error exit could not close the files.
int manager_main(int argc, char** argv, TextScreen& screen, ScreenTerminal& terminal);

}  // namespace tndm
