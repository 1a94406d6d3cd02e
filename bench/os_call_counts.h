// The system calls one run of a program makes on its files, counted by kind
// through the Os table (platform/os/os.h): on a network file system each one is
// a trip to the server, so their number is what a node on another machine
// waits for.
#pragma once

#include <functional>
#include <string>

namespace tndm::bench {

struct OsCallCounts {
  long open = 0, close = 0, read = 0, read_bytes = 0, write = 0, stat = 0, fstat = 0, eaccess = 0,
       truncate = 0, sync = 0, unlink = 0, duplicate = 0;
  // Byte-range locks by place: the sharing lock, the append lock, record locks.
  long sharing_locks = 0, append_locks = 0, record_locks = 0;
};

// Runs `work` in a forked child with a counting Os installed and returns its
// counts. A child that does not exit 0 stops the benchmark.
OsCallCounts count_os_calls(const std::function<void()>& work);

// Prints the counts on one line after `name`.
void report_os_calls(const std::string& name, const OsCallCounts& counts);

}  // namespace tndm::bench
