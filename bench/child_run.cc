/*
 * Forks a child for each measured piece and collects it with wait4, so one call gives both the
 * wall time from just before the fork to just after the wait and the child's peak resident memory.
 * run_built_program execs a program inside such a child. best_child_time and
 * best_child_times_in_turns repeat run_child, keep the minimum, and end the benchmark on any
 * nonzero exit.
 */
#include "child_run.h"

#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tndm::bench {

ChildRun run_child(const std::function<void()>& work) {
  std::fflush(nullptr);  // nothing buffered here may be written twice
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (child == 0) {
    // The child leaves only through exit, so the parent's code after this branch never runs twice.
    work();
    std::exit(0);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // A child killed by a signal fails WIFEXITED and reports -1.
  return {took.count(), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

ChildRun run_built_program(const std::string& name, const std::string& directory) {
  std::string program = std::string(TNDM_BIN_DIR) + "/" + name;
  return run_child([&] {
    // _Exit skips the atexit handlers and stdio buffers copied from the parent. 126 marks a failed
    // chdir or redirection and 127 a failed exec, so the parent can tell these from each other.
    if (::chdir(directory.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) std::_Exit(126);
    // A fixed address layout: randomised ones differ by a few pages of peak
    // memory from run to run, which would hide or fake a growth.
    ::personality(ADDR_NO_RANDOMIZE);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  });
}

double best_child_time(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    prepare();
    ChildRun result = run_child(work);
    if (result.exit_code != 0) {
      std::fprintf(stderr, "a benchmarked child ended with exit code %d\n", result.exit_code);
      std::exit(2);
    }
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
