/*
 * Measures and reports for the benchmarks: best_time keeps the shortest wall time on a steady
 * clock, plain_read is the baseline that other timings are divided by, and the two report
 * functions each print one aligned line and return a flag that the caller folds into its exit
 * status.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace tndm::bench {

double best_time(int runs, const std::function<void()>& work) {
  // Starts at a billion seconds so the first run always replaces it; with `runs` of zero or less,
  // 1e9 comes back.
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

void plain_read(const std::vector<std::string>& paths) {
  // One static 64 KiB buffer shared by every call, so repeated timings do not pay to allocate it
  // again.
  static std::vector<char> block(64 << 10);
  for (const auto& path : paths) {
    int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
}

long peak_memory_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // On Linux, ru_maxrss is in kilobytes.
  return usage.ru_maxrss;
}

bool report_ratio(const std::string& name, double ratio, double limit) {
  bool ok = ratio <= limit;
  std::printf("%-48s %6.2f x plain read (limit %.1f x)%s\n", name.c_str(), ratio, limit, ok ? "" : "  OVER");
  return ok;
}

bool report_memory(const std::string& name, long small_kib, long large_kib) {
  // The limit leaves 16 KiB of slack: 900 -> 916 counts as flat, while 900 -> 917 prints GROWS.
  bool flat = large_kib <= small_kib + 16;
  std::printf("%-48s %ld KiB -> %ld KiB%s\n", name.c_str(), small_kib, large_kib, flat ? "" : "  GROWS");
  return flat;
}

}  // namespace tndm::bench
