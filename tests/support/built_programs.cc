/*
 * Finds the built programs and runs them with their clock set by the faketime library.
 * run_program_at first checks that the library is there, then adds three entries to the caller's
 * environment (the preload, the start time and the sanitizer option) and hands the rest to
 * run_program.
 */
#include "built_programs.h"

#include <cstdlib>
#include <filesystem>

namespace tndm::testing {

std::string built_program(const std::string& name) { return std::string(TNDM_BIN_DIR) + "/" + name; }

std::string faketime_library() {
  // The first of these paths that exists is used. When none exists the result is "", which
  // run_program_at turns into exit code 127.
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                           "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"})
    if (std::filesystem::exists(path)) return path;
  return "";
}

std::vector<std::string> faketime_environment(const std::string& fake_time, std::vector<std::string> environment) {
  environment.push_back("LD_PRELOAD=" + faketime_library());
  environment.push_back("FAKETIME=@" + fake_time);
  // The library comes ahead of a sanitizer build's runtime, which that
  // runtime refuses unless told it may.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // An existing ASAN_OPTIONS keeps its settings, with the new one joined after a colon:
  // "detect_leaks=1" becomes "detect_leaks=1:verify_asan_link_order=0".
  environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
  return environment;
}

ProgramRun run_program_at(const std::string& fake_time, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& directory,
                          const std::vector<std::string>& environment, const ProgramLimits& limits) {
  if (faketime_library().empty()) return {127, "faketime is missing: run scripts/install-deps\n"};
  return run_program(program, arguments, directory, faketime_environment(fake_time, environment), limits);
}

}  // namespace tndm::testing
