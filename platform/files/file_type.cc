#include "platform/files/file_type.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <string>

#include "platform/os/os.h"

namespace tndm {

bool is_null_device(const struct stat& info) { return S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3); }

int file_type_refusal(const struct stat& info) {
  if (S_ISREG(info.st_mode) || is_null_device(info)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
}

int open_without_waiting(const char* path, int flags, mode_t mode, int& fd, const struct stat* looked) {
  fd = -1;
  // A failed look (a missing file above all) decides nothing: the open then
  // meets the same cause and reports it, or creates the file.
  struct stat info;
  if (looked && looked->st_mode != 0) {
    if (int refusal = file_type_refusal(*looked)) return refusal;
  } else if (os().stat(path, &info) == 0) {
    if (int refusal = file_type_refusal(info)) return refusal;
  }
  fd = os().open(path, flags | O_NONBLOCK | O_NOCTTY, mode);
  return fd < 0 ? errno : 0;
}

int open_again(int fd, int flags) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return os().open(self.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
}

}  // namespace tndm
