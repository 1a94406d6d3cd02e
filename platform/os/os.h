// The operating system calls the file runtime, the caller's line and the
// pause's keyboard make, behind one table of virtual methods, so that tests can make any call fail
// on purpose.
//
// Every method behaves like the libc call of the same name: it returns -1
// (or a negative count) and sets errno on failure. `Os` itself forwards to the
// real system; a fault-injecting double derives from it and overrides one
// method, calling the base method to let a call through.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>

struct termios;
struct statfs;

namespace tndm {

class Os {
 public:
  virtual ~Os() = default;

  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t read(int fd, void* buffer, size_t count);
  virtual ssize_t pread(int fd, void* buffer, size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset);
  virtual int fstat(int fd, struct stat* info);
  virtual int stat(const char* path, struct stat* info);
  virtual int lstat(const char* path, struct stat* info);
  virtual ssize_t readlink(const char* path, char* buffer, size_t size);
  // Whether this process may use `path` in `mode` (R_OK, W_OK, X_OK), judged
  // by its effective user and group, as an open would be.
  virtual int eaccess(const char* path, int mode);
  virtual int ftruncate(int fd, off_t length);
  virtual int fsync(int fd);
  virtual int close(int fd);
  // fcntl(fd, F_DUPFD_CLOEXEC, 0): a second descriptor of the same open file.
  virtual int duplicate(int fd);
  virtual int unlink(const char* path);
  // fcntl(fd, command, lock) for F_SETLK, F_SETLKW, F_OFD_SETLK and the like.
  virtual int lock_region(int fd, int command, struct flock* lock);
  // What file system holds the file.
  virtual int statfs(const char* path, struct statfs* info);
  virtual int fstatfs(int fd, struct statfs* info);

  // The caller's line and the local keyboard.
  virtual ssize_t write(int fd, const void* buffer, size_t count);
  virtual int poll(struct pollfd* fds, nfds_t count, int timeout_millis);
  // fcntl(fd, command, value) for F_GETFL and F_SETFL.
  virtual int file_status(int fd, int command, int value);
  virtual int tcgetattr(int fd, struct termios* settings);
  virtual int tcsetattr(int fd, int when, const struct termios* settings);
  // ioctl(fd, request, lines) for the modem-line requests TIOCMGET, TIOCMBIS
  // and TIOCMBIC; a test's table plays a line with modem lines here, which a
  // pty has not.
  virtual int modem_lines(int fd, unsigned long request, int* lines);
  virtual int socket(int domain, int type, int protocol);
  virtual int connect(int fd, const struct sockaddr* address, socklen_t length);
  virtual int getsockopt(int fd, int level, int name, void* value, socklen_t* length);
  virtual int sigaction(int signal_number, const struct sigaction* action, struct sigaction* old_action);
};

// The table in use; the real system unless a test installed another.
Os& os();

// Installs `replacement` (not owned) for the calls that follow; nullptr puts
// the real system back.
void set_os(Os* replacement);

// Installs `replacement` (not owned) for as long as it lives, then puts back
// the table that was in use before, however the scope is left:
//   FailingOs failing(...);
//   ScopedOs installed(&failing);
class ScopedOs {
 public:
  explicit ScopedOs(Os* replacement) : previous_(&os()) { set_os(replacement); }
  ~ScopedOs() { set_os(previous_); }
  ScopedOs(const ScopedOs&) = delete;
  ScopedOs& operator=(const ScopedOs&) = delete;

 private:
  Os* previous_;
};

}  // namespace tndm
