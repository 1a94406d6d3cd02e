// Helpers shared by the tests: a scratch directory, whole-file reads and
// writes. Processes are started by support/child_process.h.
#pragma once

#include <string>

namespace tndm::testing {

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes. `enter()` makes it the current
// directory until destruction (the programs open files relative to it).
class ScratchDir {
 public:
  ScratchDir();
  // The same under `parent` instead.
  explicit ScratchDir(const std::string& parent);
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

// Takes the shared hold a shared open of another program of the suite takes
// on the file open (for reading) on `fd`, without waiting. True when taken.
bool hold_shared_as_another_program(int fd);

// The tests' fixed day, 5 March 2024 at 09:05, from which the clock runs on:
// the built programs run under faketime from it (support/built_programs.h).
inline constexpr const char* kFakeTime = "2024-03-05 09:05:00";
inline constexpr const char* kToday = "240305";  // YYMMDD of kFakeTime

}  // namespace tndm::testing
