// Runs a program's code in a forked child process, the way its main runs it,
// so that a test can install a fault-injecting Os, limit the child's
// resources or kill it, and still see how the process ended. The child's
// standard output and error go to a pipe the parent reads; standard input is
// /dev/null; the clock stands at 5 March 2024, 09:05:00, and pauses only
// count. The program ends the child itself (exit), as the real one ends its
// process; a program that returns instead ends the child with exit code 99.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/os.h"

namespace tndm::testing {

struct ChildRun {
  int exit_code = -1;  // 128 + the signal when a signal ended the child
  std::string output;  // standard output and standard error, in order
};

// Holds children back until open() is called, so their runs overlap as much
// as they can.
class StartGate {
 public:
  StartGate();
  ~StartGate();
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  void open();
  // In a child: waits until the gate is opened.
  void wait_in_child() const;

 private:
  int fds_[2];
};

class ChildProcess {
 public:
  // Forks a child that makes `directory` its current directory, installs
  // `os` (the real system when null), waits at `gate` when given, and runs
  // `program`.
  ChildProcess(const std::string& directory, std::function<void()> program, Os* os = nullptr,
               const StartGate* gate = nullptr);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Sends SIGKILL.
  void kill();
  // Reads the child's output to its end and waits for it to end.
  ChildRun wait();

 private:
  pid_t pid_ = -1;
  int output_fd_ = -1;
};

// Starts a child and waits for it.
ChildRun run_in_child(const std::string& directory, std::function<void()> program, Os* os = nullptr);

}  // namespace tndm::testing
