// Timing helpers for the benchmarks: best-of-N wall times, peak memory, the
// plain read that every figure is compared with, and a console that shows
// nothing, so that a program's screen lines cost no terminal time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/screen/console.h"

namespace tndm::bench {

// Every benchmark times files of the most records the programs count, in
// rounds that run its contenders in turns, and compares its peak memory
// with that of a small installation.
inline constexpr long kLargest = 32767;
inline constexpr long kSmall = 100;
inline constexpr int kRounds = 40;

// The shortest of `runs` timings of `work`, in seconds.
double best_time(int runs, const std::function<void()>& work);

// Reads the files start to end in 64 KiB blocks, as plainly as can be. (Larger
// blocks are no faster from the page cache, and in a fresh process a 1 MiB
// buffer costs more in page faults than the reading saves.)
void plain_read(const std::vector<std::string>& paths);

// This process's peak resident memory in KiB.
long peak_memory_kib();

// Prints "name: ratio x (limit x)" and returns whether the ratio is within the limit.
bool report_ratio(const std::string& name, double ratio, double limit);

// Prints "name small KiB -> large KiB" and returns whether the large run's
// peak memory stays within a few pages of the small one's: growth beyond
// that would mean something grows with the files.
bool report_memory(const std::string& name, long small_kib, long large_kib);

class DiscardingConsole : public Console {
 public:
  void clear() override {}
  void write_line(std::string_view) override {}
  void write(std::string_view) override {}
};

}  // namespace tndm::bench
