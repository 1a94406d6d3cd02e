// The built programs in build/bin, and running them on the fixed day of the
// end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"
#include "test_files.h"

namespace tndm::testing {

// Path of a built program in build/bin.
std::string built_program(const std::string& name);

// The faketime library, preloaded into the program itself rather than
// started through the faketime wrapper, so that what it leaves behind when
// the program is killed is named after the program's own process id, which
// the test waits for and cleans up after (remove_clock_leftovers). "" when
// it is not installed.
std::string faketime_library();
// `environment` with what runs a program's clock from `fake_time` on: the
// preloaded library, its start time, and the sanitizer's leave to come second.
std::vector<std::string> faketime_environment(const std::string& fake_time, std::vector<std::string> environment);
// run_program (support/child_process.h) under faketime, the clock starting
// at `fake_time`. Without faketime: exit code 127 and a line that says so.
ProgramRun run_program_at(const std::string& fake_time, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& directory,
                          const std::vector<std::string>& environment = {}, const ProgramLimits& limits = {});

}  // namespace tndm::testing
