// DOS file sharing between the programs of the suite, on advisory locks.
//
// A file opened shared holds a read lock for as long as it is open; an open
// with no sharing clause wants the write lock and gets it only when no other
// program of the suite has the file open. The lock is an open-file-description
// lock on one byte of its own far past any data (kShareLockOffset), so it
// never meets the append lock or a record lock. flock() is never used:
// network file systems turn it into a lock on the whole file, which would
// collide with every other lock of the suite.
#pragma once

#include <chrono>

namespace tndm {

enum class ShareMode { shared, exclusive };

// How long a shared open waits while another program holds the file exclusively.
inline constexpr std::chrono::seconds kShareWait{10};

// Takes the sharing hold for a freshly opened descriptor.
// shared: waits up to kShareWait while another program holds the exclusive
// hold; exclusive: fails at once while any other program holds the file open.
// A descriptor whose access cannot carry the lock (a write-only file cannot
// take a read lock) gets a second descriptor of the same file that carries it
// until drop_share_hold().
// A shared open of a file this process keeps an ExclusiveHold on is covered by
// that hold and takes no lock of its own until the hold is released.
// Returns 0, or an errno value (EWOULDBLOCK when another program is in the way).
int take_share_hold(int fd, ShareMode mode);

// Forgets a descriptor before it is closed: its lock goes with the close,
// and a second descriptor that carried it is closed here.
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
