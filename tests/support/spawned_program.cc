/*
 * The constructor forks a child that places its descriptors, changes directory, adds environment
 * entries and execs the program. The parent keeps only the pid. The child leads its own process
 * group, so signal() and the timeout kill reach every process it started through the negative pid.
 * wait() polls every 20 ms until its deadline. The destructor calls wait(0), which kills a program
 * that is still running.
 */
#include "spawned_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace tndm::testing {
namespace {

// In the child: puts `source` on `target` (kClosed: closes it).
void place(int source, int target) {
  // For kClosed there is nothing to copy, so the target number is simply closed.
  if (source == kClosed) {
    ::close(target);
    return;
  }
  ::dup2(source, target);
  int flags = ::fcntl(target, F_GETFD);
  if (flags >= 0) ::fcntl(target, F_SETFD, flags & ~FD_CLOEXEC);
}

}  // namespace

SpawnedProgram::SpawnedProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& directory, const std::vector<std::string>& environment,
                               StandardDescriptors standard, const std::vector<int>& inherited) {
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // The parent returns here with the pid, and everything below runs only in the child.
  if (pid_ > 0) return;
  ::setpgid(0, 0);  // its own group, so that a signal reaches whatever the program started as well

  // Move the chosen descriptors out of the way first, so that placing one
  // never overwrites another that is still to be placed.
  const int null_fd = ::fcntl(::open("/dev/null", O_RDWR | O_CLOEXEC), F_DUPFD_CLOEXEC, 100);
  // -1 becomes /dev/null and other non-negative numbers are copied to 100 or above. For example,
  // with output 0 and input on pipe 5, placing 5 on 0 would otherwise destroy the output before it
  // is placed. kClosed passes through unchanged to place().
  int sources[3] = {standard.input, standard.output, standard.error};
  for (int& source : sources) {
    if (source == -1) source = null_fd;
    else if (source >= 0) source = ::fcntl(source, F_DUPFD_CLOEXEC, 100);
  }
  for (int target = 0; target < 3; ++target) place(sources[target], target);
  // Every other descriptor below 1024 is closed, including the copies above 100, because
  // descriptors 0 to 2 now hold theirs.
  for (int fd = 3; fd < 1024; ++fd) {
    if (std::find(inherited.begin(), inherited.end(), fd) == inherited.end()) ::close(fd);
  }
  for (int fd : inherited) {
    int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
  }
  // Exit code 127, the same as for a failed execv, lets wait() report that the program never
  // started.
  if (::chdir(directory.c_str()) != 0) ::_exit(127);
  for (const auto& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

SpawnedProgram::~SpawnedProgram() {
  if (pid_ > 0) wait(0);
}

void SpawnedProgram::signal(int signal_number) {
  if (pid_ > 0) ::kill(-pid_, signal_number);
}

int SpawnedProgram::wait(int seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) break;
    // EINTR leads to another try, and any other waitpid failure returns -1.
    if (ended < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  // A program ended by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tndm::testing
