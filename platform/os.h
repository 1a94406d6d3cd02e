// The operating system calls the file runtime makes, behind one table of
// virtual methods, so that tests can make any call fail on purpose.
//
// Every method behaves like the libc call of the same name: it returns -1
// (or a negative count) and sets errno on failure. `Os` itself forwards to the
// real system; a fault-injecting double derives from it and overrides one
// method, calling the base method to let a call through.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace tndm {

class Os {
 public:
  virtual ~Os() = default;

  virtual int open(const char* path, int flags, mode_t mode);
  virtual int stat(const char* path, struct stat* info);
  virtual ssize_t read(int fd, void* buffer, size_t count);
  virtual ssize_t pread(int fd, void* buffer, size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset);
  virtual int fstat(int fd, struct stat* info);
  virtual int ftruncate(int fd, off_t length);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int flock(int fd, int operation);
  // fcntl(fd, command, lock) for F_SETLK, F_SETLKW, F_OFD_SETLK and the like.
  virtual int lock_region(int fd, int command, struct flock* lock);
};

// The table in use; the real system unless a test installed another.
Os& os();

// Installs `replacement` (not owned) for the calls that follow; nullptr puts
// the real system back.
void set_os(Os* replacement);

}  // namespace tndm
