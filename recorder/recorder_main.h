// tndmlink's whole run, the body of its main: --help and --version, or the
// recorder's one pass. main, the end-to-end tests and the benchmarks all run
// the recorder through it.
#pragma once

namespace tndm {

// Runs tndmlink with main's arguments, after main has prepared the standard
// streams (platform/os/standard_streams.h). "--help" (or "-h") or "--version"
// alone: prints the usage or the version and returns 0. One argument that is
// no option: the configuration file's path, used as given (tndM.CFG in the
// current directory when there is none). Anything else (an unknown option, an
// empty path, a second argument) is bad usage: the usage on standard error,
// and 2 is returned. Otherwise the recorder's pass (recorder/recorder_run.h):
// returns 0 once it is done, or the process ends with exit code 255 after the
// fatal report.
int recorder_main(int argc, char** argv);

}  // namespace tndm
