#include "platform/line/descriptor_link.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/os/os.h"
#include "platform/os/standard_streams.h"
#include "platform/screen/console.h"

namespace tndm {

DescriptorLink::DescriptorLink(int fd) : fd_(fd) {
  if (fd_ >= 0) keep_screen_off_line(fd_);
}

DescriptorLink::~DescriptorLink() { close(); }

int DescriptorLink::open() {
  // A number the program itself opened since (a board file, or /dev/null on
  // a standard descriptor that was closed) is no caller's line.
  if (fd_ < 0 || closed_at_start(fd_)) return EBADF;
  // A host may leave one of its own files open under the number a stale
  // DOOR32.SYS names: a file or a folder is never a caller.
  struct stat info;
  if (os().fstat(fd_, &info) != 0) return errno;
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return EBADF;
  return writer_.attach(fd_);
}

void DescriptorLink::transmit(std::string_view bytes) { writer_.send(bytes); }

void DescriptorLink::close() { writer_.detach(); }

}  // namespace tndm
