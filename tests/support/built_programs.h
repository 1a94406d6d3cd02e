// The built programs in build/bin, and running them under faketime on the
// fixed day of the end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"
#include "test_files.h"

namespace tndm::testing {

// Path of a built program in build/bin.
std::string built_program(const std::string& name);

// The end-to-end tests run the built programs under faketime on the fixed
// day of support/test_files.h (kFakeTime).
inline constexpr const char* kFakeTimeProgram = "/usr/bin/faketime";

// The arguments of faketime that run `program` with `arguments`, the clock
// starting at `fake_time`.
std::vector<std::string> faketime_arguments(const std::string& fake_time, const std::string& program,
                                            const std::vector<std::string>& arguments);
// `environment` with what a program needs under faketime.
std::vector<std::string> faketime_environment(std::vector<std::string> environment);
// run_program (support/child_process.h) under faketime, the clock starting
// at `fake_time`. Without faketime: exit code 127 and a line that says so.
ProgramRun run_program_at(const std::string& fake_time, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& directory,
                          const std::vector<std::string>& environment = {}, const ProgramLimits& limits = {});

}  // namespace tndm::testing
