/*
 * Each file call of a counted kind goes through fails() first. fails() advances a shared call
 * counter and uses the Fault to decide whether the call returns -1 with errno set, sends a signal,
 * or passes to Os. The counts live in a shared anonymous mapping, so a forked child's calls can be
 * read in the parent. fault_ and counted_kinds_ are plain members that the child gets as copies at
 * fork.
 */
#include "failing_os.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <stdexcept>

namespace tndm::testing {

// This struct is trivially destructible and lives in the shared mapping, so the destructor only
// unmaps it.
struct FailingOs::Counts {
  long calls = 0;
  bool fired = false;
  FileCall fired_on = FileCall::open;
};

const char* name_of(FileCall call) {
  static const char* const names[] = {"open",  "read",  "pread", "pwrite",      "fstat", "ftruncate",
                                      "fsync", "close", "lock_region", "stat",  "eaccess", "unlink",
                                      "duplicate"};
  // The array is indexed by the enum value, so its order must match the order in which FileCall
  // declares its kinds.
  return names[static_cast<int>(call)];
}

FileCalls FileCalls::all() {
  return {FileCall::open,      FileCall::read,  FileCall::pread, FileCall::pwrite,      FileCall::fstat,
          FileCall::ftruncate, FileCall::fsync, FileCall::close, FileCall::lock_region,
          FileCall::stat,      FileCall::eaccess, FileCall::unlink, FileCall::duplicate};
}

FailingOs::FailingOs(FileCalls counted, Fault fault) : counted_kinds_(counted), fault_(fault) {
  void* shared = ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw std::runtime_error("mmap failed");
  // Placement new builds the counts inside the mapping, so a forked child writes to the same
  // memory the parent reads.
  counts_ = new (shared) Counts;
}

FailingOs::~FailingOs() { ::munmap(counts_, sizeof(Counts)); }

void FailingOs::reset(Fault fault) {
  fault_ = fault;
  *counts_ = Counts{};
}

long FailingOs::counted() const { return counts_->calls; }

bool FailingOs::fired() const { return counts_->fired; }

FileCall FailingOs::fired_on() const { return counts_->fired_on; }

bool FailingOs::fails(FileCall call) {
  // Calls of kinds that are not counted leave the count alone.
  if (!counted_kinds_.contains(call)) return false;
  long n = ++counts_->calls;
  // With nth 3, calls 1 and 2 go through and call 3 fails. Calls from 4 onward fail only when
  // persistent is set. With nth 0, no call ever fails.
  bool failing = fault_.nth > 0 && (n == fault_.nth || (fault_.persistent && n > fault_.nth));
  if (!failing) return false;
  // Only the first firing sets fired_on, so a persistent fault keeps reporting the kind it started
  // on.
  if (!counts_->fired) counts_->fired_on = call;
  counts_->fired = true;
  if (fault_.raises != 0) {
    ::kill(::getpid(), fault_.raises);
    // The signal reaches this process and the call then proceeds as normal.
    return false;
  }
  errno = fault_.error;
  return true;
}

int FailingOs::open(const char* path, int flags, mode_t mode) {
  return fails(FileCall::open) ? -1 : Os::open(path, flags, mode);
}

int FailingOs::stat(const char* path, struct stat* info) {
  return fails(FileCall::stat) ? -1 : Os::stat(path, info);
}

ssize_t FailingOs::read(int fd, void* buffer, size_t count) {
  return fails(FileCall::read) ? -1 : Os::read(fd, buffer, count);
}

ssize_t FailingOs::pread(int fd, void* buffer, size_t count, off_t offset) {
  return fails(FileCall::pread) ? -1 : Os::pread(fd, buffer, count, offset);
}

ssize_t FailingOs::pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return fails(FileCall::pwrite) ? -1 : Os::pwrite(fd, buffer, count, offset);
}

int FailingOs::fstat(int fd, struct stat* info) { return fails(FileCall::fstat) ? -1 : Os::fstat(fd, info); }

int FailingOs::ftruncate(int fd, off_t length) { return fails(FileCall::ftruncate) ? -1 : Os::ftruncate(fd, length); }

int FailingOs::fsync(int fd) { return fails(FileCall::fsync) ? -1 : Os::fsync(fd); }

int FailingOs::close(int fd) {
  if (!fails(FileCall::close)) return Os::close(fd);
  // errno is saved because the real close may change it, and the descriptor is released even
  // though failure is reported.
  int error = errno;
  Os::close(fd);
  errno = error;
  return -1;
}


int FailingOs::lock_region(int fd, int command, struct flock* lock) {
  return fails(FileCall::lock_region) ? -1 : Os::lock_region(fd, command, lock);
}

int FailingOs::eaccess(const char* path, int mode) { return fails(FileCall::eaccess) ? -1 : Os::eaccess(path, mode); }

int FailingOs::unlink(const char* path) { return fails(FileCall::unlink) ? -1 : Os::unlink(path); }

int FailingOs::duplicate(int fd) { return fails(FileCall::duplicate) ? -1 : Os::duplicate(fd); }

}  // namespace tndm::testing
