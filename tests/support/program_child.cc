/*
 * Wraps a program body in a ChildProcess that collects standard output and installs a fixed clock,
 * a counting pause and the given Os before calling it.
 */
#include "program_child.h"

#include "platform/os/clock.h"
#include "platform/os/pause.h"

namespace tndm::testing {

ChildProcess start_in_child(const std::string& directory, const std::function<void()>& program, Os* os,
                            const StartGate* gate) {
  return ChildProcess({.directory = directory, .standard = kOutputCollected, .gate = gate}, [&] {
    // These are static so they outlive the lambda's frame and remain installed until the child
    // exits.
    static FixedClock clock{LocalTime{2024, 3, 5, 9, 5, 0, 0}};
    static CountingPause pauses;
    set_clock(&clock);
    set_pause(&pauses);
    ScopedOs installed(os);
    program();
  });
}

ProgramRun run_in_child(const std::string& directory, const std::function<void()>& program, Os* os) {
  return start_in_child(directory, program, os).wait();
}

}  // namespace tndm::testing
