/*
 * Provides the benchmarks' child-run helpers on top of testing::ChildProcess, whose wait returns a
 * ProgramRun with the seconds, peak_kib and exit_code used here. run_child and run_built_program
 * each start one child. built_program_peak_kib, best_child_time and best_child_times_in_turns loop
 * over those calls, and any failed run prints a message and exits 2.
 */
#include "child_timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/built_programs.h"

namespace tndm::bench {

using testing::ChildProcess;
using testing::kNull;

ProgramRun run_child(const std::function<void()>& work) {
  return ChildProcess({.standard = {0, 1, 2}},
                      [&] {
                        work();
                        // Exiting 0 after `work` makes a normal return count as success, while a
                        // piece that exits first sets its own code.
                        std::exit(0);
                      })
      .wait();
}

ProgramRun run_built_program(const std::string& name, const std::string& directory) {
  return ChildProcess({.directory = directory, .standard = {0, kNull, 2}, .fixed_address_layout = true},
                      testing::built_program(name), {})
      .wait();
}

long built_program_peak_kib(const std::string& name, const std::string& directory, const std::function<void()>& prepare,
                            const std::function<bool()>& went_right, const std::string& failure) {
  long peak = 0;
  // Two runs, keeping the larger peak, so a low run cannot hide memory the other one used: 900 and
  // 904 KiB give 904.
  for (int run = 0; run < 2; ++run) {
    prepare();
    ProgramRun ended = run_built_program(name, directory);
    if (ended.exit_code != 0 || !went_right()) {
      std::fprintf(stderr, "%s (exit code %d)\n", failure.c_str(), ended.exit_code);
      std::exit(2);
    }
    peak = std::max(peak, ended.peak_kib);
  }
  return peak;
}

double best_child_time(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    prepare();
    ProgramRun result = run_child(work);
    if (result.exit_code != 0) {
      std::fprintf(stderr, "a benchmarked child ended with exit code %d\n", result.exit_code);
      std::exit(2);
    }
    // Only a run that exited 0 reaches this point, so a failed run never supplies the best time.
    if (result.seconds < best) best = result.seconds;
  }
  return best;
}

std::vector<double> best_child_times_in_turns(int rounds, const std::vector<Contender>& contenders) {
  std::vector<double> best(contenders.size(), 1e9);
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < contenders.size(); ++i)
      best[i] = std::min(best[i], best_child_time(1, contenders[i].prepare, contenders[i].work));
  }
  return best;
}

}  // namespace tndm::bench
