#include "built_programs.h"

#include <cstdlib>
#include <filesystem>

namespace tndm::testing {

std::string built_program(const std::string& name) { return std::string(TNDM_BIN_DIR) + "/" + name; }

std::vector<std::string> faketime_arguments(const std::string& fake_time, const std::string& program,
                                            const std::vector<std::string>& arguments) {
  std::vector<std::string> all{fake_time, program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

std::vector<std::string> faketime_environment(std::vector<std::string> environment) {
  // faketime preloads its library ahead of a sanitizer build's runtime,
  // which that runtime refuses unless told it may.
  const char* asan = std::getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
  return environment;
}

ProgramRun run_program_at(const std::string& fake_time, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& directory,
                          const std::vector<std::string>& environment, const ProgramLimits& limits) {
  if (!std::filesystem::exists(kFakeTimeProgram)) return {127, "faketime is missing: run scripts/install-deps\n"};
  return run_program(kFakeTimeProgram, faketime_arguments(fake_time, program, arguments), directory,
                     faketime_environment(environment), limits);
}

}  // namespace tndm::testing
