#include "platform/files/file_sharing.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/files/file_type.h"
#include "platform/files/region_lock.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

struct Covered {
  int fd;
  FileId file;
};

struct LockFd {
  int fd;       // the descriptor the program uses
  int lock_fd;  // the second descriptor that holds its lock
};

// Files this process holds exclusively, and the descriptors opened shared
// under such a hold (they owe a shared lock once the hold ends).
std::vector<std::pair<int, FileId>> exclusive_holds;
std::vector<Covered> covered_descriptors;
// Descriptors whose lock a second descriptor carries.
std::vector<LockFd> lock_fds;

bool identify(int fd, FileId& id) {
  struct stat info;
  if (os().fstat(fd, &info) != 0) return false;
  id = {info.st_dev, info.st_ino};
  return true;
}

bool held_exclusively(const FileId& id) {
  return std::any_of(exclusive_holds.begin(), exclusive_holds.end(),
                     [&](const auto& hold) { return hold.second == id; });
}

int lock_fd_of(int fd) {
  auto it = std::find_if(lock_fds.begin(), lock_fds.end(), [fd](const LockFd& c) { return c.fd == fd; });
  return it == lock_fds.end() ? fd : it->lock_fd;
}

// Finds the descriptor that can carry a lock of `type` for `fd`: fd itself
// when it is open for the access the lock needs (reading for a read lock,
// writing for a write lock), else a second descriptor of the very same file.
int find_lock_fd(int fd, short type, int& lock_fd) {
  lock_fd = lock_fd_of(fd);
  if (lock_fd != fd) return 0;
  const int flags = os().file_status(fd, F_GETFL, 0);
  if (flags < 0) return errno;
  const int needed = type == F_RDLCK ? O_RDONLY : O_WRONLY;
  if ((flags & O_ACCMODE) == O_RDWR || (flags & O_ACCMODE) == needed) return 0;
  lock_fd = open_again(fd, needed);
  if (lock_fd < 0) return errno;
  lock_fds.push_back({fd, lock_fd});
  return 0;
}

// One try at the sharing lock; EWOULDBLOCK while another program holds one
// that conflicts.
int try_share_lock(int fd, short type) {
  int lock_fd;
  if (int error = find_lock_fd(fd, type, lock_fd)) return error;
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareLockOffset;
  lock.l_len = 1;
  if (os().lock_region(lock_fd, F_OFD_SETLK, &lock) == 0) return 0;
  const int error = errno;
  return error == EAGAIN || error == EACCES ? EWOULDBLOCK : error;
}

int wait_for_shared_lock(int fd) {
  Clock& clock = current_clock();
  const Deadline deadline(clock, kShareWait);
  for (;;) {
    int error = try_share_lock(fd, F_RDLCK);
    if (error == 0) return 0;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) return error;
    if (deadline.passed()) return EWOULDBLOCK;
    clock.sleep_for(deadline.next_round(std::chrono::milliseconds(20)));
  }
}

}  // namespace

int take_share_hold(int fd, ShareMode mode) {
  if (mode == ShareMode::exclusive) return try_share_lock(fd, F_WRLCK);
  if (!exclusive_holds.empty()) {
    FileId id;
    // Without knowing the file, a shared open under this process's own hold
    // would wait out kShareWait on itself and then blame another program.
    if (!identify(fd, id)) return errno;
    if (held_exclusively(id)) {
      covered_descriptors.push_back({fd, id});
      return 0;
    }
  }
  return wait_for_shared_lock(fd);
}

void drop_share_hold(int fd) {
  std::erase_if(covered_descriptors, [fd](const Covered& c) { return c.fd == fd; });
  auto it = std::find_if(lock_fds.begin(), lock_fds.end(), [fd](const LockFd& c) { return c.fd == fd; });
  if (it == lock_fds.end()) return;
  // The second descriptor was never read or written: its close has nothing
  // to report.
  os().close(it->lock_fd);
  lock_fds.erase(it);
}

int ExclusiveHold::keep(int fd) {
  FileId id;
  if (!identify(fd, id)) return errno;
  const int copy = os().duplicate(lock_fd_of(fd));
  if (copy < 0) return errno;
  fd_ = copy;
  exclusive_holds.emplace_back(copy, id);
  return 0;
}

ExclusiveHold::ExclusiveHold(ExclusiveHold&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ExclusiveHold& ExclusiveHold::operator=(ExclusiveHold&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ExclusiveHold::~ExclusiveHold() { release(); }

int ExclusiveHold::release() {
  if (fd_ < 0) return 0;
  auto it = std::find_if(exclusive_holds.begin(), exclusive_holds.end(),
                         [this](const auto& hold) { return hold.first == fd_; });
  FileId id = it->second;
  exclusive_holds.erase(it);
  // The descriptor is gone even when its close fails, and the lock with it.
  int result = 0;
  if (os().close(std::exchange(fd_, -1)) != 0 && errno != EINTR) result = errno;
  if (held_exclusively(id)) return result;
  for (auto c = covered_descriptors.begin(); c != covered_descriptors.end();) {
    if (c->file == id) {
      if (int error = wait_for_shared_lock(c->fd); error != 0 && result == 0) result = error;
      c = covered_descriptors.erase(c);
    } else {
      ++c;
    }
  }
  return result;
}

}  // namespace tndm
