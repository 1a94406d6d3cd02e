/*
 * Starts and ends programs: it joins argv into an upper-cased command tail, answers a lone --help,
 * -h or --version, and reports bad usage with exit code 2. Before any exit it closes every channel
 * and flushes standard output. A normal end passes the first close failure on to the caller's
 * handler, while the fatal report ignores such failures and exits with 255.
 */
#include "common/runtime/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_probe.h"
#include "platform/screen/console.h"

namespace tndm {

std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // The two-character string holds a real NUL, so the cut is at the first CR or NUL; with neither,
  // npos keeps the whole tail.
  tail = tail.substr(0, tail.find_first_of(std::string("\r\0", 2)));
  // A tail of only blanks becomes empty instead of keeping them.
  tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size() : tail.find_first_not_of(' '));
  return upper_case(tail);
}

void close_program_files() {
  close_all_files();
  std::fflush(stdout);
}

void end_program() {
  close_program_files();
  std::exit(0);
}

std::string error_line(int error_number, long location) {
  return "Error number " + number_as_written(error_number) + " located at line " + number_as_written(location);
}

void fatal_report(int error_number, long line, std::string_view module) {
  std::string report = "\n";
  report += error_text(error_number);
  report += " in line " + std::to_string(line) + " of module ";
  report += module;
  report += " while handling an earlier error";
  console().write_line(report);
  // A failing close must not stop the exit with 255.
  try {
    close_all_files();
  } catch (const RunError&) {
  }
  std::fflush(stdout);
  std::exit(255);
}

bool answer_help_or_version(int argc, char** argv, std::string_view program, std::string_view usage) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::printf("%.*s\n", static_cast<int>(usage.size()), usage.data());
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%.*s 2.7\n", static_cast<int>(program.size()), program.data());
    return true;
  }
  return false;
}

int refuse_usage(std::string_view program, std::string_view problem, std::string_view usage) {
  std::fprintf(stderr, "%.*s: %.*s\n%.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(problem.size()), problem.data(), static_cast<int>(usage.size()), usage.data());
  return 2;
}

std::string configuration_as_found(std::string_view path) {
  std::optional<std::string> resolved = resolve_dos_path(path);
  // A failed lookup, an empty result or a missing file all fall back to the path as given.
  if (!resolved || resolved->empty() || probe_file(*resolved).type == EntryType::missing) return std::string(path);
  return *resolved;
}

}  // namespace tndm
