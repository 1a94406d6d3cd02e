// tndm's whole run, the body of its main: --help and --version, the check of
// a configuration, or the door's one pass inside its error handler. main,
// the end-to-end tests and the benchmarks all run the door through it.
#pragma once

#include <functional>

#include "door/caller_line/caller_line_choice.h"

namespace tndm {

// Gives the line to the remote caller when a door run starts; a door32 link
// reads its file on `channel`. main gives caller_line_from_environment.
using CallerLineSource = std::function<ChosenLine(int channel)>;

// Runs tndm with main's arguments, after main has prepared the standard
// streams (platform/os/standard_streams.h).
// - "--help" (or "-h") or "--version" alone: prints the usage or the
//   version and returns 0.
// - Any other argument that begins with "-" but "--check" first: bad usage;
//   the usage goes to standard error and 2 is returned.
// - "--check [CONFIG]": the report of door/check/config_check.h; returns its exit
//   code. No line is chosen or opened.
// - Otherwise: the door's run (door/run/driver.h) for the configuration that the
//   command tail names, on the line `choose_line` gives, with the handler of
//   door/run/status_log.h taking any failure. Returns 0 once the run has ended,
//   every file closed; a failure inside the handler ends the process instead,
//   with the fatal report and exit code 255.
int door_main(int argc, char** argv, const CallerLineSource& choose_line);

}  // namespace tndm
