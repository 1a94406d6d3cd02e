// Runs a program's code in a forked child (support/child_process.h), the way
// its main runs it, so that a test can install a fault-injecting Os, hold
// the child at a start gate or kill it, and still see how the process ended.
// Standard input is /dev/null; standard output and error are collected; the
// clock stands at 5 March 2024, 09:05:00, and pauses only count. The program
// ends the child itself (exit), as the real one ends its process; a program
// that returns instead ends the child with exit code 99.
#pragma once

#include <functional>
#include <string>

#include "child_process.h"
#include "platform/os/os.h"

namespace tndm::testing {

// Starts `program` in a child whose current directory is `directory`, with
// `os` installed (the real system when null), held at `gate` when given.
ChildProcess start_in_child(const std::string& directory, const std::function<void()>& program, Os* os = nullptr,
                            const StartGate* gate = nullptr);

// start_in_child, then waits for the end.
ProgramRun run_in_child(const std::string& directory, const std::function<void()>& program, Os* os = nullptr);

}  // namespace tndm::testing
