// Helpers shared by the tests: a scratch directory, whole-file reads and
// writes, and running a built program.
#pragma once

#include <string>
#include <vector>

namespace tndm::testing {

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes. `enter()` makes it the current
// directory until destruction (the programs open files relative to it).
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void enter();

 private:
  std::string path_;
  std::string previous_;
};

void write_file(const std::string& path, const std::string& bytes);
// The file's bytes; "<missing>" when it does not exist.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

struct ProgramRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error, in order
};

// Limits a program runs under; 0: none.
struct ProgramLimits {
  // Bytes any file may reach; a write past it fails with EFBIG (SIGXFSZ is
  // ignored), as a write to a full disk fails.
  long file_size = 0;
  // Seconds until SIGALRM ends the program (exit code 128 + SIGALRM), so that
  // a program that would wait for ever fails its test instead of hanging it.
  unsigned seconds = 0;
};

// Runs `program` (a path) with `arguments` in `directory`, standard input
// from /dev/null, `environment` entries ("NAME=value") added to the current
// environment, under `limits`; waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::vector<std::string>& environment = {},
                       const ProgramLimits& limits = {});

// Path of a built program in build/bin.
std::string built_program(const std::string& name);

// The end-to-end tests run the built programs under faketime on a fixed day,
// 5 March 2024 at 09:05, from which the clock runs on.
inline constexpr const char* kFakeTime = "2024-03-05 09:05:00";
inline constexpr const char* kToday = "240305";  // YYMMDD of kFakeTime

// The faketime library, preloaded into the program itself rather than
// started through the faketime wrapper: the wrapper leaves a semaphore named
// after its process id behind when it is killed, and a later wrapper that
// gets the same id then fails to start. "" when it is not installed.
std::string faketime_library();
// `environment` with what runs a program's clock from `fake_time` on: the
// preloaded library, its start time, and the sanitizer's leave to come second.
std::vector<std::string> faketime_environment(const std::string& fake_time, std::vector<std::string> environment);
// run_program under faketime, the clock starting at `fake_time`. Without
// faketime: exit code 127 and a line that says so.
ProgramRun run_program_at(const std::string& fake_time, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& directory,
                          const std::vector<std::string>& environment = {}, const ProgramLimits& limits = {});

}  // namespace tndm::testing
