// Timing helpers for the benchmarks: best-of-N wall times, peak memory, and
// the plain read that every figure is compared with.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tndm::bench {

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

}  // namespace tndm::bench
