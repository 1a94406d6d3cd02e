/*
 * Forks children for the tests and benchmarks and reaps them. start makes the output pipe when a
 * standard descriptor is kCollected, then forks. In the child, set_up_child places the
 * descriptors, changes directory, adds the environment, sets the limits and waits at the gate, and
 * only then does the body or the exec run. The parent keeps the pipe's read end, and both waits
 * drain it around a wait4. ended turns the status and peak memory into a ProgramRun and removes
 * the faketime leftovers. pid_ -1 marks a child already reaped or moved away, so the destructor
 * kills and reaps only one still held.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace tndm::testing {
namespace {

// A copy of `fd` numbered 100 or more, closed by an exec, so that putting
// one standard descriptor in place never overwrites another still to come.
int out_of_the_way(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 100); }

// In the child: puts the chosen descriptors on 0, 1 and 2.
void place_standard(const StandardDescriptors& standard, int collected_fd) {
  int sources[3] = {standard.input, standard.output, standard.error};
  int copies[3] = {-1, -1, -1};
  // In the first pass every source that must move is copied to 100 or above. For example, with
  // input given as 1 and output as 0, dup2 onto 0 would otherwise destroy descriptor 0 before it
  // is placed on 1.
  for (int target = 0; target < 3; ++target) {
    int& source = sources[target];
    // A source already on its own number stays where it is, and kClosed needs no copy.
    if (source == target || source == kClosed) continue;
    if (source == kNull) {
      const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      source = out_of_the_way(null_fd);
      ::close(null_fd);
    } else {
      source = out_of_the_way(source == kCollected ? collected_fd : source);
    }
    copies[target] = source;
  }
  // The second pass puts the copies on 0, 1 and 2. A descriptor kept on its own number has its
  // close-on-exec flag cleared so that it survives an exec.
  for (int target = 0; target < 3; ++target) {
    if (sources[target] == kClosed) {
      ::close(target);
    } else if (sources[target] == target) {
      ::fcntl(target, F_SETFD, 0);
    } else {
      ::dup2(sources[target], target);
    }
  }
  // The copies are closed here so that they stay out of a forked body as well as an exec.
  for (int copy : copies)
    if (copy >= 0) ::close(copy);
}

// In the child, everything but the body or the exec.
void set_up_child(const ChildSetup& setup, const int collected[2]) {
  if (setup.own_process_group) ::setpgid(0, 0);
  place_standard(setup.standard, collected[1]);
  // A pipe end that sits on 0, 1 or 2 now holds a placed descriptor, so it is kept.
  for (int i = 0; i < 2; ++i)
    if (collected[i] > 2) ::close(collected[i]);
  // A directory that cannot be entered ends the child with 127, the same code as a failed exec.
  if (!setup.directory.empty() && ::chdir(setup.directory.c_str()) != 0) ::_exit(127);
  for (const auto& entry : setup.environment) ::putenv(const_cast<char*>(entry.c_str()));
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the child.
  // The soft and hard limits are equal, so the child cannot raise them.
  if (setup.limits.file_size > 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit bytes{static_cast<rlim_t>(setup.limits.file_size), static_cast<rlim_t>(setup.limits.file_size)};
    if (::setrlimit(RLIMIT_FSIZE, &bytes) != 0) ::_exit(127);
  }
  // SIGALRM's default action ends the child, giving exit code 128 + SIGALRM. The alarm stays set
  // across the exec.
  if (setup.limits.seconds > 0) ::alarm(setup.limits.seconds);
  // Randomised layouts differ by a few pages of peak memory from run to run,
  // which would hide or fake a growth.
  if (setup.fixed_address_layout) ::personality(ADDR_NO_RANDOMIZE);
  // The wait comes after all other set-up, so that opening the gate lets the children start their
  // bodies together.
  if (setup.gate) setup.gate->wait_in_child();
}

// In the child before an exec: closes every descriptor from 3 on but the
// inherited ones, which stay open across the exec.
void close_all_but(std::vector<int> inherited) {
  // Trace for inherited {5, 9, 9}: descriptors 3-4 are closed, 5 is kept, 6-8 are closed, 9 is
  // kept, the second 9 is skipped by the check against next, and everything from 10 up is closed.
  std::sort(inherited.begin(), inherited.end());
  unsigned next = 3;
  for (int fd : inherited) {
    if (fd < 3 || static_cast<unsigned>(fd) < next) continue;
    if (static_cast<unsigned>(fd) > next) ::close_range(next, fd - 1, 0);
    ::fcntl(fd, F_SETFD, 0);
    next = fd + 1;
  }
  ::close_range(next, ~0U, 0);
}

}  // namespace

// Children read the pipe until every write end is closed. open closes the parent's ends, and the
// children's reads then return 0.
StartGate::StartGate() {
  if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
}

// Opening on destruction leaves no child held.
StartGate::~StartGate() { open(); }

void StartGate::open() {
  for (int& fd : fds_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void StartGate::wait_in_child() const {
  ::close(fds_[1]);  // else the child would keep its own gate shut
  char byte;
  while (::read(fds_[0], &byte, 1) > 0) {
  }
  ::close(fds_[0]);
}

// The lambda holds body by reference, which is valid because the child runs it before start
// returns.
ChildProcess::ChildProcess(const ChildSetup& setup, const std::function<void()>& body) {
  start(setup, [&] {
    body();
    // _exit skips stdio flushing, so whatever the body wrote is flushed here first.
    std::fflush(nullptr);
    ::_exit(99);
  });
}

ChildProcess::ChildProcess(const ChildSetup& setup, const std::string& program,
                           const std::vector<std::string>& arguments) {
  start(setup, [&] {
    // This runs after set_up_child, so the placed descriptors 0-2 are not touched. argv[0] is the
    // program's path.
    close_all_but(setup.inherited);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  });
}

void ChildProcess::start(const ChildSetup& setup, const std::function<void()>& in_child) {
  own_group_ = setup.own_process_group;
  const StandardDescriptors& s = setup.standard;
  int collected[2] = {-1, -1};
  // Without a collected descriptor no pipe is made, output_fd_ stays -1 and the waits read
  // nothing. O_CLOEXEC keeps both ends out of an executed program, apart from the copies placed on
  // 0-2.
  if ((s.input == kCollected || s.output == kCollected || s.error == kCollected) && ::pipe2(collected, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  // Output still buffered here would be written a second time by the child.
  std::fflush(nullptr);
  // The start time is taken before the fork, so ProgramRun::seconds includes it.
  started_ = std::chrono::steady_clock::now();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    set_up_child(setup, collected);
    in_child();
    ::_exit(127);  // not reached: both bodies end the child
  }
  // The child makes its group as well; whichever comes first, a signal sent
  // to the group right away finds it.
  if (own_group_) ::setpgid(pid_, pid_);
  // Closing the parent's write end lets the reads see end of file once the child and everything it
  // started have closed theirs.
  if (collected[1] >= 0) ::close(collected[1]);
  output_fd_ = collected[0];
}

// A name that is not there only makes unlink fail, unchecked, so this runs after every child,
// whether faketime was used or not.
void remove_clock_leftovers(pid_t pid) {
  for (const char* name : {"/dev/shm/faketime_shm_", "/dev/shm/sem.faketime_sem_"})
    ::unlink((name + std::to_string(pid)).c_str());
}

// The other object's pid_ and output_fd_ become -1, so its destructor neither kills, reaps nor
// closes.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), output_fd_(other.output_fd_), own_group_(other.own_group_), started_(other.started_),
      run_(std::move(other.run_)) {
  other.pid_ = -1;
  other.output_fd_ = -1;
}

ChildProcess::~ChildProcess() {
  close_output();
  if (pid_ > 0) {
    kill();
    // The child is reaped even if it had already ended, and the wait is retried on EINTR.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    remove_clock_leftovers(pid_);
  }
}

void ChildProcess::signal(int signal_number) {
  // A negative pid sends the signal to the whole process group.
  if (pid_ > 0) ::kill(own_group_ ? -pid_ : pid_, signal_number);
}

void ChildProcess::kill() { signal(SIGKILL); }

void ChildProcess::collect_some() {
  char buffer[4096];
  const ssize_t n = ::read(output_fd_, buffer, sizeof buffer);
  // Both end of file and a failure other than EINTR close the pipe, which ends the draining loops
  // in both waits.
  if (n > 0)
    run_.output.append(buffer, n);
  else if (n == 0 || errno != EINTR)
    close_output();
}

void ChildProcess::close_output() {
  if (output_fd_ >= 0) ::close(output_fd_);
  output_fd_ = -1;
}

ProgramRun ChildProcess::wait() {
  // A child already reaped or moved away gives a default ProgramRun with exit code -1.
  if (pid_ <= 0) return {};
  while (output_fd_ >= 0) collect_some();
  int status = 0;
  rusage usage{};
  // The pipe is drained to its end before this blocking wait, since a child stuck writing to a
  // full pipe would never end.
  while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return ended(status, usage.ru_maxrss);
}

ProgramRun ChildProcess::wait(int seconds) {
  if (pid_ <= 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool gone = false;
  int status = 0;
  rusage usage{};
  // Each turn reaps with WNOHANG until the child is gone, then reads for up to 20 ms. The result
  // waits for end of file as well, because a process the child started may still write.
  for (;;) {
    if (!gone) {
      const pid_t got = ::wait4(pid_, &status, WNOHANG, &usage);
      if (got < 0 && errno != EINTR) return lost();
      gone = got == pid_;
    }
    if (gone && output_fd_ < 0) return ended(status, usage.ru_maxrss);
    if (std::chrono::steady_clock::now() >= deadline) break;
    if (output_fd_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    pollfd ready{output_fd_, POLLIN, 0};
    if (::poll(&ready, 1, 20) > 0) collect_some();
  }
  // The time is up.
  close_output();
  // A child reaped before the deadline keeps its own exit code; only output still to come is
  // dropped.
  if (gone) return ended(status, usage.ru_maxrss);
  kill();
  while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // The exit code -1 replaces 128 + SIGKILL, marking a run cut off at its limit.
  ProgramRun run = ended(status, usage.ru_maxrss);
  run.exit_code = -1;
  return run;
}

ProgramRun ChildProcess::lost() {
  close_output();
  pid_ = -1;
  run_.exit_code = -1;
  // run_ still holds the output collected so far.
  return std::move(run_);
}

// A child that calls exit(3) gives 3, and one ended by SIGKILL (9) gives 137. The leftovers are
// removed while pid_ still names the child.
ProgramRun ChildProcess::ended(int status, long peak_kib) {
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
  remove_clock_leftovers(pid_);
  pid_ = -1;
  run_.seconds = took.count();
  run_.peak_kib = peak_kib;
  run_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return std::move(run_);
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::vector<std::string>& environment,
                       const ProgramLimits& limits) {
  // The temporary ChildProcess is destroyed after wait has set pid_ to -1, so its destructor only
  // closes the pipe.
  return ChildProcess({.directory = directory, .environment = environment, .standard = kOutputCollected,
                       .limits = limits},
                      program, arguments)
      .wait();
}

}  // namespace tndm::testing
