// Starts a built program with the standard descriptors a test chooses (a
// pipe, a pty, a socket, or closed) and descriptors of the test's own that it
// inherits under their numbers, as a host hands a door its caller; then
// signals it or waits for its end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tndm::testing {

// A descriptor number that stands for "closed" in StandardDescriptors.
inline constexpr int kClosed = -2;

struct StandardDescriptors {
  int input = -1;   // -1: /dev/null
  int output = -1;  // -1: /dev/null
  int error = -1;   // -1: /dev/null
};

class SpawnedProgram {
 public:
  // Starts `program` with `arguments` in `directory`, `environment` entries
  // ("NAME=value") added, descriptors 0 to 2 as `standard`, and every number
  // in `inherited` kept open under the same number; every other descriptor
  // of the test is closed in the program.
  SpawnedProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::vector<std::string>& environment,
                 StandardDescriptors standard, const std::vector<int>& inherited = {});
  ~SpawnedProgram();  // kills a program still running
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Sends the signal to the program and every process it started (it runs
  // in a process group of its own).
  void signal(int signal_number);

  // Waits up to `seconds` for the end: the exit code, 128 + the signal that
  // ended it, or -1 when it was still running (it is then killed, with
  // every process it started).
  int wait(int seconds);

 private:
  pid_t pid_ = -1;
};

}  // namespace tndm::testing
