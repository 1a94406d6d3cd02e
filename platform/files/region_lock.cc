/*
 * set_lock fills an flock counted from the file's start and picks F_SETLK for process-owned or
 * F_OFD_SETLK for descriptor-owned locks. lock_region retries it until kRegionLockWait runs out.
 */
#include "platform/files/region_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/os/clock.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

int set_lock(int fd, short type, off_t start, off_t length, RegionLockOwner owner) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  int command = owner == RegionLockOwner::process ? F_SETLK : F_OFD_SETLK;
  return os().lock_region(fd, command, &lock) == 0 ? 0 : errno;
}

}  // namespace

int lock_region(int fd, off_t start, off_t length, RegionLockOwner owner) {
  Clock& clock = current_clock();
  const Deadline deadline(clock, kRegionLockWait);
  for (;;) {
    int error = set_lock(fd, F_WRLCK, start, length, owner);
    if (error == 0) return 0;
    // EAGAIN and EACCES both mean a conflicting lock, and EINTR is retried too. Any other error
    // returns at once.
    if (error != EAGAIN && error != EACCES && error != EINTR) return error;
    if (deadline.passed()) return EWOULDBLOCK;
    clock.sleep_for(deadline.next_round(std::chrono::milliseconds(2)));
  }
}

int unlock_region(int fd, off_t start, off_t length, RegionLockOwner owner) {
  return set_lock(fd, F_UNLCK, start, length, owner);
}

}  // namespace tndm
