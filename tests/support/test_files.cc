/*
 * Makes scratch directories that remove themselves and can become the current directory, and
 * provides whole-file reads and writes plus one shared region lock.
 */
#include "test_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files/region_lock.h"

namespace tndm::testing {

ScratchDir::ScratchDir() : ScratchDir(std::filesystem::temp_directory_path().string()) {}

ScratchDir::ScratchDir(const std::string& parent) {
  std::string pattern = parent + "/tndm-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so the buffer then holds the path it created.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The previous directory is restored first so the process is not left inside a directory that is
  // about to be removed.
  if (!previous_.empty()) std::filesystem::current_path(previous_);
  std::error_code ignored;
  // Owner permissions are restored on the top directory so remove_all can delete its entries even
  // after a test made it unwritable.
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

bool hold_shared_as_another_program(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareLockOffset;
  lock.l_len = 1;
  // An OFD lock belongs to this open description, so it conflicts with locks taken through other
  // opens of the file, even in the same process.
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace tndm::testing
