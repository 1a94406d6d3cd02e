#include "platform/os/standard_streams.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/os/os.h"

namespace tndm {
namespace {

// Far more descriptors than any program of the suite holds open at once.
constexpr int kNotedClosed = 64;

// The lowest closed descriptor numbers at start, in rising order.
std::array<int, kNotedClosed> g_closed{};
int g_closed_count = 0;

bool is_closed(int fd) {
  struct stat info;
  return os().fstat(fd, &info) != 0 && errno == EBADF;
}

void note_closed_descriptors() {
  g_closed_count = 0;
  // Numbers past the process's limit count as closed, so this ends.
  for (int fd = 0; g_closed_count < kNotedClosed; ++fd)
    if (is_closed(fd)) g_closed[g_closed_count++] = fd;
}

}  // namespace

void prepare_standard_streams() {
  note_closed_descriptors();
  for (int fd = 0; fd <= 2; ++fd) {
    if (!is_closed(fd)) continue;
    // The lowest free number is taken, and every number below fd is open.
    const int null_fd = os().open("/dev/null", O_RDWR, 0);
    if (null_fd >= 0 && null_fd != fd) os().close(null_fd);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  os().sigaction(SIGPIPE, &ignore, nullptr);
}

bool closed_at_start(int fd) {
  return std::binary_search(g_closed.begin(), g_closed.begin() + g_closed_count, fd);
}

}  // namespace tndm
