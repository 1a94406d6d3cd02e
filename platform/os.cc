/*
 * Forwards each Os method straight to the libc call of the same name. The table in use is a
 * pointer that starts at one static real instance; set_os swaps it for a test double, and nullptr
 * puts the real one back.
 */
#include "platform/os.h"

#include <sys/file.h>
#include <unistd.h>

namespace tndm {

int Os::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int Os::stat(const char* path, struct stat* info) { return ::stat(path, info); }
ssize_t Os::read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t Os::pread(int fd, void* buffer, size_t count, off_t offset) {
  return ::pread(fd, buffer, count, offset);
}
ssize_t Os::pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return ::pwrite(fd, buffer, count, offset);
}
int Os::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int Os::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int Os::fsync(int fd) { return ::fsync(fd); }
int Os::close(int fd) { return ::close(fd); }
int Os::flock(int fd, int operation) { return ::flock(fd, operation); }
int Os::lock_region(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }

namespace {
Os real_os;
// One pointer for the whole program, so an installed double serves every call until it is
// replaced.
Os* current_os = &real_os;
}  // namespace

Os& os() { return *current_os; }

void set_os(Os* replacement) { current_os = replacement ? replacement : &real_os; }

}  // namespace tndm
