// Runs a piece of a program in a forked child (support/child_process.h), as
// the program's own process would run it, timed from the fork to the
// parent's wait. The benchmark process stays small (see board_files.h), so
// starting the child costs about what starting a small program costs, and
// the child's peak memory is the benchmark's own few pages plus what the
// piece needed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace tndm::bench {

using testing::ProgramRun;

// Forks; the child runs `work` and exits 0 unless `work` ends it first.
ProgramRun run_child(const std::function<void()>& work);

// Runs the built program `name` (from the build's bin directory) with no
// arguments in `directory`, standard output to /dev/null, with a fixed
// address layout; its peak memory is the program's own, as a node would see
// it.
ProgramRun run_built_program(const std::string& name, const std::string& directory);

// The built program's peak memory in `directory`: the larger of two runs,
// each after `prepare` has run here. A run that does not exit 0, or after
// which `went_right` does not hold, stops the benchmark with `failure` and
// the exit code.
long built_program_peak_kib(const std::string& name, const std::string& directory, const std::function<void()>& prepare,
                            const std::function<bool()>& went_right, const std::string& failure);

// The shortest of `runs` child runs of `work`, each after `prepare` has run
// in this process (untimed). Any child that does not exit 0 stops the
// benchmark with a message.
double best_child_time(int runs, const std::function<void()>& prepare, const std::function<void()>& work);

// One of several pieces timed in turns: `prepare` runs here (untimed), then
// `work` in a child.
struct Contender {
  std::function<void()> prepare;
  std::function<void()> work;
};

// The best time of each contender over `rounds` rounds, each round running
// every contender once in order, so that all of them meet the same load and
// caches. A child that does not exit 0 stops the benchmark.
std::vector<double> best_child_times_in_turns(int rounds, const std::vector<Contender>& contenders);

}  // namespace tndm::bench
