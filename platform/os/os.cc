/*
 * Forwards each Os method straight to the system call of the same name, passing its result and
 * errno back unchanged. It also holds the process-wide pointer that os() dereferences and set_os()
 * replaces.
 */
#include "platform/os/os.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <termios.h>
#include <unistd.h>

namespace tndm {

int Os::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t Os::read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t Os::pread(int fd, void* buffer, size_t count, off_t offset) {
  return ::pread(fd, buffer, count, offset);
}
ssize_t Os::pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return ::pwrite(fd, buffer, count, offset);
}
int Os::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int Os::stat(const char* path, struct stat* info) { return ::stat(path, info); }
int Os::lstat(const char* path, struct stat* info) { return ::lstat(path, info); }
ssize_t Os::readlink(const char* path, char* buffer, size_t size) { return ::readlink(path, buffer, size); }
int Os::eaccess(const char* path, int mode) { return ::eaccess(path, mode); }
int Os::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int Os::fsync(int fd) { return ::fsync(fd); }
int Os::close(int fd) { return ::close(fd); }
// With a minimum of 0, the new descriptor takes the lowest free number and is marked
// close-on-exec, so programs started through exec do not inherit it.
int Os::duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
int Os::unlink(const char* path) { return ::unlink(path); }
int Os::lock_region(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }
int Os::statfs(const char* path, struct statfs* info) { return ::statfs(path, info); }
int Os::fstatfs(int fd, struct statfs* info) { return ::fstatfs(fd, info); }
ssize_t Os::write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }
int Os::poll(struct pollfd* fds, nfds_t count, int timeout_millis) { return ::poll(fds, count, timeout_millis); }
int Os::file_status(int fd, int command, int value) { return ::fcntl(fd, command, value); }
int Os::tcgetattr(int fd, struct termios* settings) { return ::tcgetattr(fd, settings); }
int Os::tcsetattr(int fd, int when, const struct termios* settings) { return ::tcsetattr(fd, when, settings); }
// The request is passed through unchanged, so TIOCMGET fills *lines while TIOCMBIS and TIOCMBIC
// read it.
int Os::modem_lines(int fd, unsigned long request, int* lines) { return ::ioctl(fd, request, lines); }
int Os::socket(int domain, int type, int protocol) { return ::socket(domain, type, protocol); }
int Os::connect(int fd, const struct sockaddr* address, socklen_t length) {
  return ::connect(fd, address, length);
}
int Os::getsockopt(int fd, int level, int name, void* value, socklen_t* length) {
  return ::getsockopt(fd, level, name, value, length);
}
int Os::sigaction(int signal_number, const struct sigaction* action, struct sigaction* old_action) {
  return ::sigaction(signal_number, action, old_action);
}

namespace {
Os real_os;
// Starts at the real table, so os() works before any set_os() call.
Os* current_os = &real_os;
}  // namespace

// ScopedOs saves the address behind this reference and hands it back to set_os() when it ends.
Os& os() { return *current_os; }

// Mapping nullptr to real_os keeps current_os from ever being null, so os() can always dereference
// it.
void set_os(Os* replacement) { current_os = replacement ? replacement : &real_os; }

}  // namespace tndm
