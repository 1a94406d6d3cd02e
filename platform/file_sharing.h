// DOS file sharing between the programs of the suite, on advisory locks.
//
// A file opened shared holds a shared flock() for as long as it is open; an
// open with no sharing clause wants the exclusive one and gets it only when no
// other program of the suite has the file open. These locks live on the open
// file description and do not interact with the fcntl() record locks of
// platform/region_lock.h on a local file system. On NFS or SMB mounts the two
// kinds merge; the suite's locking is meant for local disks.
#pragma once

#include <chrono>

namespace tndm {

enum class ShareMode { shared, exclusive };

// How long a shared open waits while another program holds the file exclusively.
inline constexpr std::chrono::seconds kShareWait{10};

// Takes the sharing hold for a freshly opened descriptor.
// shared: waits up to kShareWait while another program holds the exclusive
// hold; exclusive: fails at once while any other program holds the file open.
// A shared open of a file this process keeps an ExclusiveHold on is covered by
// that hold and takes no lock of its own until the hold is released.
// Returns 0, or an errno value (EWOULDBLOCK when another program is in the way).
int take_share_hold(int fd, ShareMode mode);

// Forgets a descriptor before it is closed (its flock goes with the close).
void drop_share_hold(int fd);

// Keeps a descriptor's exclusive hold after the descriptor itself is closed,
// until release() or destruction. The manager's pack empties the alias file
// through one open and rewrites it through another, and no other program may
// see the file in between.
class ExclusiveHold {
 public:
  ExclusiveHold() = default;
  // Keeps the hold of `fd`, which must hold the exclusive lock, in this
  // hold, which must keep nothing yet. Returns 0, or the errno when the file
  // cannot be looked at or the descriptor cannot be duplicated; nothing is
  // then held.
  int keep(int fd);
  ExclusiveHold(ExclusiveHold&& other) noexcept;
  ExclusiveHold& operator=(ExclusiveHold&& other) noexcept;
  ~ExclusiveHold();

  bool held() const { return fd_ >= 0; }
  // Lets other programs in again; descriptors of this process that were
  // opened shared meanwhile take their shared holds now. Returns 0, or the
  // errno of the first failure: of the close of the kept descriptor, or of a
  // shared hold that could not be taken (the hold is let go all the same).
  int release();

 private:
  int fd_ = -1;
};

}  // namespace tndm
