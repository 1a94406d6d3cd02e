#include "test_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tndm::testing {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tndm-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (!previous_.empty()) std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::enter() {
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::vector<std::string>& environment,
                       const ProgramLimits& limits) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::dup2(pipe_fds[1], STDERR_FILENO);
    int null_fd = ::open("/dev/null", O_RDONLY);
    ::dup2(null_fd, STDIN_FILENO);
    ::close(pipe_fds[0]);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    for (const auto& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    // Both stay in force across exec.
    if (limits.file_size > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit bytes{static_cast<rlim_t>(limits.file_size), static_cast<rlim_t>(limits.file_size)};
      if (::setrlimit(RLIMIT_FSIZE, &bytes) != 0) ::_exit(127);
    }
    if (limits.seconds > 0) ::alarm(limits.seconds);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string built_program(const std::string& name) { return std::string(TNDM_BIN_DIR) + "/" + name; }

std::string faketime_library() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                           "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"})
    if (file_exists(path)) return path;
  return "";
}

std::vector<std::string> faketime_environment(const std::string& fake_time, std::vector<std::string> environment) {
  environment.push_back("LD_PRELOAD=" + faketime_library());
  environment.push_back("FAKETIME=@" + fake_time);
  // The library comes ahead of a sanitizer build's runtime, which that
  // runtime refuses unless told it may.
  const char* asan = std::getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
  return environment;
}

ProgramRun run_program_at(const std::string& fake_time, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& directory,
                          const std::vector<std::string>& environment, const ProgramLimits& limits) {
  if (faketime_library().empty()) return {127, "faketime is missing: run scripts/install-deps\n"};
  return run_program(program, arguments, directory, faketime_environment(fake_time, environment), limits);
}

}  // namespace tndm::testing
