// Starts a child process and waits for its end: the one way the tests and
// the benchmarks run a process, be it a built program or a piece of a
// program's code forked from the test itself. The child's standard
// descriptors, current directory, environment and limits are chosen; it can
// be held at a start gate, signalled, killed or given a time limit; its end
// tells the exit code, what it wrote, the time since the fork and its peak
// memory. Free of GoogleTest, so that the benchmarks use it too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tndm::testing {

// How a child ended.
struct ProgramRun {
  int exit_code = -1;  // 128 + the signal that ended it; -1: still running at its time limit, then killed
  std::string output;  // what it wrote to its kCollected descriptors, in order
  double seconds = 0;  // from the fork to the end of the wait
  long peak_kib = 0;   // its peak resident memory
};

// A child's standard descriptor is one of these, or a descriptor of the
// test's own (a pipe, a pty, a socket) put under the standard number; the
// test's descriptor 0, 1 or 2 given for itself stays as it is.
inline constexpr int kNull = -1;       // /dev/null
inline constexpr int kClosed = -2;     // closed
inline constexpr int kCollected = -3;  // a pipe whose bytes ProgramRun::output collects

struct StandardDescriptors {
  int input = kNull;
  int output = kNull;
  int error = kNull;
};

// Standard input from /dev/null; standard output and error collected
// together, in the order written.
inline constexpr StandardDescriptors kOutputCollected{kNull, kCollected, kCollected};

// Limits a child runs under; 0: none.
struct ProgramLimits {
  // Bytes any file may reach; a write past it fails with EFBIG (SIGXFSZ is
  // ignored), as a write to a full disk fails.
  long file_size = 0;
  // Seconds until SIGALRM ends the child (exit code 128 + SIGALRM), so that
  // a program that would wait for ever fails its test instead of hanging it.
  unsigned seconds = 0;
};

// Holds children back until open() is called, so their runs overlap as much
// as they can.
class StartGate {
 public:
  StartGate();
  ~StartGate();  // open()
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  void open();
  // In a child: waits until the gate is opened.
  void wait_in_child() const;

 private:
  int fds_[2];
};

// How a child starts. Every member has its default, so that a designated
// initializer names only what differs.
struct ChildSetup {
  std::string directory{};                 // made its current directory; "" keeps the test's
  std::vector<std::string> environment{};  // "NAME=value" entries added to the test's environment
  StandardDescriptors standard{};
  // An executed program keeps these descriptors of the test under their
  // numbers; every other one but the standard three is closed in it.
  std::vector<int> inherited{};
  ProgramLimits limits{};                  // in force across an exec as well
  const StartGate* gate = nullptr;         // waited at before the body or the exec
  bool own_process_group = false;          // signal() and kill() then reach every process it starts
  bool fixed_address_layout = false;       // no address randomisation: the same peak memory run after run
};

class ChildProcess {
 public:
  // Forks a child set up as `setup` says that runs `body`. A body that
  // returns ends the child with exit code 99: the code of a program ends
  // its process itself, as the real one does.
  ChildProcess(const ChildSetup& setup, const std::function<void()>& body);
  // Forks a child set up as `setup` says that executes `program` (a path)
  // with `arguments`; exit code 127 when it cannot.
  ChildProcess(const ChildSetup& setup, const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();  // kills a child still running and waits for it
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;

  pid_t pid() const { return pid_; }
  // Sends the signal to the child, or to its process group when it has one.
  void signal(int signal_number);
  // signal(SIGKILL).
  void kill();

  // Collects what it writes up to the end and waits for it to end.
  ProgramRun wait();
  // The same within `seconds`: a child still running then is killed (with
  // its group) and the exit code is -1.
  ProgramRun wait(int seconds);

 private:
  void start(const ChildSetup& setup, const std::function<void()>& in_child);
  // Reads once from the output pipe; closes it at its end.
  void collect_some();
  void close_output();
  ProgramRun ended(int status, long peak_kib);
  ProgramRun lost();  // waiting failed: the child is not ours to wait for

  pid_t pid_ = -1;
  int output_fd_ = -1;
  bool own_group_ = false;
  std::chrono::steady_clock::time_point started_;
  ProgramRun run_;
};

// Runs `program` (a path) with `arguments` in `directory`, standard input
// from /dev/null, its output collected, `environment` entries added, under
// `limits`; waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::vector<std::string>& environment = {},
                       const ProgramLimits& limits = {});

// The faketime library keeps a semaphore and a shared memory object named
// after the process id, and cannot remove them when the process is killed; a
// later process that gets the same id then fails to start. Removes those of
// `pid`, a child that has been waited for.
void remove_clock_leftovers(pid_t pid);

}  // namespace tndm::testing
