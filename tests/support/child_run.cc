/*
 * Runs a program's code in a forked child with standard output and error sent to one pipe and
 * standard input from /dev/null. The child gets a fixed clock and counting pauses, waits at the
 * gate if one is given, and then has the given Os installed just before the code runs. wait reads
 * the pipe to its end before reaping the child, and the destructor kills and reaps a child never
 * waited for.
 */
#include "child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/pause.h"

namespace tndm::testing {

StartGate::StartGate() {
  if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
}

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

ChildProcess::ChildProcess(const std::string& directory, std::function<void()> program, Os* os, const StartGate* gate) {
  int output[2];
  if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
  // Output still buffered in the parent would be written a second time by
  // the child's exit.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    ::close(output[0]);
    ::close(output[1]);
    int null_fd = ::open("/dev/null", O_RDONLY);
    ::dup2(null_fd, STDIN_FILENO);
    ::close(null_fd);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    // These are statics in the child's own memory, so they stay valid however program() ends the
    // child.
    static FixedClock clock{LocalTime{2024, 3, 5, 9, 5, 0, 0}};
    static CountingPause pauses;
    set_clock(&clock);
    set_pause(&pauses);
    if (gate) gate->wait_in_child();
    set_os(os);
    program();
    set_os(nullptr);
    std::fflush(stdout);
    ::_exit(99);
  }
  ::close(output[1]);
  output_fd_ = output[0];
}

// wait drains the pipe and reaps the killed child.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill();
    wait();
  }
}

void ChildProcess::kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

ChildRun ChildProcess::wait() {
  ChildRun run;
  char buffer[4096];
  // The loop reads until end of file, retries on EINTR and stops on any other failure.
  for (ssize_t n; (n = ::read(output_fd_, buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      run.output.append(buffer, n);
    else if (errno != EINTR)
      break;
  }
  ::close(output_fd_);
  output_fd_ = -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // An exit(3) gives 3, while a child ended by SIGKILL (9) gives 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

ChildRun run_in_child(const std::string& directory, std::function<void()> program, Os* os) {
  // The temporary is waited for at once, so its destructor finds pid_ -1 and does nothing.
  return ChildProcess(directory, std::move(program), os).wait();
}

}  // namespace tndm::testing
