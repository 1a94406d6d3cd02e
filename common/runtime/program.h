// How a program starts and ends: its command line, its normal end, the error
// line its handler shows, and the fatal report that ends it when its error
// handler itself fails.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

// The program's arguments as one text, joined by blanks, with leading blanks
// removed, cut at the first CR or NUL, and a-z turned into capitals; trailing
// blanks stay. No arguments give "".
std::string command_tail(int argc, char** argv);

// A program's normal end short of leaving the process: closes every open
// channel, writing what is held, and flushes standard output. The program's
// driver calls it last, inside its handler, so a failure to write what was
// held is reported like any other. Failure: the first close's error.
void close_program_files();

// close_program_files(), then ends the process with exit code 0. Only a
// program's main body calls it.
[[noreturn]] void end_program();

// The error line of the door's and the manager's handlers: "Error number ",
// the error number, " located at line ", the location, each number with its
// sign place and one blank after: "Error number  53  located at line  126 ".
std::string error_line(int error_number, long location);

// Writes the fatal report for `error_number` at `line` of `module` to the
// screen ("Input past end of file in line 500 of module TNDM" and a location
// text), closes every channel with its pending output written, and ends the
// process with exit code 255. Failures while closing are ignored: there is
// nobody left to report them to.
[[noreturn]] void fatal_report(int error_number, long line, std::string_view module);

// --help (or -h) and --version given alone: prints usage or version and
// returns true (the caller then exits 0). Anything else returns false.
bool answer_help_or_version(int argc, char** argv, std::string_view program, std::string_view usage);

// Arguments the program does not understand: writes "PROGRAM: problem" and
// the usage on standard error and returns 2, the exit code of bad usage.
int refuse_usage(std::string_view program, std::string_view problem, std::string_view usage);

// The configuration file a program is given as `path`, as it was found: the
// path the DOS-style lookup leads to (platform/files/dos_path.h: letter case,
// backslashes, a mapped drive), or `path` itself when it leads nowhere. For
// messages, so that they name the file the program really read.
std::string configuration_as_found(std::string_view path);

}  // namespace tndm
