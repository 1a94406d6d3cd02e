// Runs a piece of a program in a forked child, as the program's own process
// would run it, and measures it from the fork to the parent's wait. The
// benchmark process stays small (see board_files.h), so starting the child
// costs about what starting a small program costs, and the child's peak
// memory is the benchmark's own few pages plus what the piece needed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tndm::bench {

struct ChildRun {
  double seconds = 0;   // fork to wait
  long peak_kib = 0;    // the child's peak resident memory
  int exit_code = -1;   // -1 when it did not end through exit
};

// Forks; the child runs `work` and exits 0 unless `work` exits itself first.
ChildRun run_child(const std::function<void()>& work);

// Runs the built program `name` (from the build's bin directory) with no arguments in
// `directory`, standard output to /dev/null, with a fixed address layout;
// its peak memory is the program's own, as a node would see it.
ChildRun run_built_program(const std::string& name, const std::string& directory);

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
