// Byte-range write locks (fcntl), waited for with a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace tndm {

enum class RegionLockOwner {
  // A classic POSIX record lock, owned by the process: the lock a board under
  // a DOS emulator takes when it writes a record, so the two exclude each other.
  // Closing any descriptor of the file in this process drops it.
  process,
  // An open-file-description lock: owned by the descriptor, kept while other
  // descriptors of the same file are opened and closed.
  descriptor,
};

inline constexpr std::chrono::seconds kRegionLockWait{10};

// Where the suite's append lock lives: far past the end of any file a board
// writes, so no board's own record lock ever meets it.
inline constexpr off_t kAppendLockOffset = off_t{0x7FFFFFFF} << 16;
// Where the sharing lock of platform/files/file_sharing.h lives: the byte after the
// append lock, so that neither ever meets the other or a record lock.
inline constexpr off_t kShareLockOffset = kAppendLockOffset + 1;

// Takes a write lock on `length` bytes from `start` of the file of `fd` (which
// must be open for writing), waiting up to kRegionLockWait while another
// program holds an overlapping one. Returns 0, or an errno value
// (EWOULDBLOCK when the wait ran out).
int lock_region(int fd, off_t start, off_t length, RegionLockOwner owner);

// Releases such a lock. Returns 0 or an errno value.
int unlock_region(int fd, off_t start, off_t length, RegionLockOwner owner);

}  // namespace tndm
