#include "platform/file_sharing.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os.h"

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

// Files this process holds exclusively, and the descriptors opened shared
// under such a hold (they owe a shared lock once the hold ends).
std::vector<std::pair<int, FileId>> exclusive_holds;
std::vector<Covered> covered_descriptors;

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

int wait_for_shared_lock(int fd) {
  auto deadline = std::chrono::steady_clock::now() + kShareWait;
  for (;;) {
    if (os().flock(fd, LOCK_SH | LOCK_NB) == 0) return 0;
    int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) return error;
    if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

int take_share_hold(int fd, ShareMode mode) {
  if (mode == ShareMode::exclusive) {
    if (os().flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    return errno;
  }
  FileId id;
  // Without knowing the file, a shared open under this process's own hold
  // would wait out kShareWait on itself and then blame another program.
  if (!identify(fd, id)) return errno;
  if (held_exclusively(id)) {
    covered_descriptors.push_back({fd, id});
    return 0;
  }
  return wait_for_shared_lock(fd);
}

void drop_share_hold(int fd) {
  std::erase_if(covered_descriptors, [fd](const Covered& c) { return c.fd == fd; });
}

int ExclusiveHold::keep(int fd) {
  FileId id;
  if (!identify(fd, id)) return errno;
  const int copy = os().duplicate(fd);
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
