#include "platform/standard_streams.h"

#include <cerrno>

#include "platform/os.h"

namespace tndm {

void prepare_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat info;
    if (os().fstat(fd, &info) == 0 || errno != EBADF) continue;
    // The lowest free number is taken, and every number below fd is open.
    const int null_fd = os().open("/dev/null", O_RDWR, 0);
    if (null_fd >= 0 && null_fd != fd) os().close(null_fd);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  os().sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace tndm
