/*
 * Counts the operating-system calls of one piece of work by running it in a child with a counting
 * Os installed; each override bumps a counter and passes the call on to the base Os. The counters
 * live in an anonymous shared mapping made before the fork, so the parent can read them after the
 * wait even though the child ends through exit. report_os_calls prints them all on one line.
 */
#include "os_call_counts.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

#include "child_timing.h"
#include "platform/files/region_lock.h"
#include "platform/os/os.h"

namespace tndm::bench {
namespace {

// Counts into memory shared with the benchmark's process, since the program
// ends its child itself.
class CountingOs : public Os {
 public:
  explicit CountingOs(OsCallCounts& counts) : c_(counts) {}
  // The comma operator bumps the counter first, then returns the base call's result unchanged.
  int open(const char* path, int flags, mode_t mode) override { return ++c_.open, Os::open(path, flags, mode); }
  int close(int fd) override { return ++c_.close, Os::close(fd); }
  ssize_t read(int fd, void* buffer, size_t count) override { return counted_read(Os::read(fd, buffer, count)); }
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    return counted_read(Os::pread(fd, buffer, count, offset));
  }
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    return ++c_.write, Os::pwrite(fd, buffer, count, offset);
  }
  int stat(const char* path, struct stat* info) override { return ++c_.stat, Os::stat(path, info); }
  int fstat(int fd, struct stat* info) override { return ++c_.fstat, Os::fstat(fd, info); }
  int eaccess(const char* path, int mode) override { return ++c_.eaccess, Os::eaccess(path, mode); }
  int ftruncate(int fd, off_t length) override { return ++c_.truncate, Os::ftruncate(fd, length); }
  int fsync(int fd) override { return ++c_.sync, Os::fsync(fd); }
  int unlink(const char* path) override { return ++c_.unlink, Os::unlink(path); }
  int duplicate(int fd) override { return ++c_.duplicate, Os::duplicate(fd); }
  int lock_region(int fd, int command, struct flock* lock) override {
    // Locks are told apart only by their start offset: the sharing and append offsets each have
    // their own counter, and any other region counts as a record lock.
    if (lock->l_start == kShareLockOffset) ++c_.sharing_locks;
    else if (lock->l_start == kAppendLockOffset) ++c_.append_locks;
    else ++c_.record_locks;
    return Os::lock_region(fd, command, lock);
  }

 private:
  ssize_t counted_read(ssize_t got) {
    ++c_.read;
    // A read counts whether or not it succeeds. Bytes are added only for positive results, so end
    // of file (0) and errors (-1) add nothing.
    if (got > 0) c_.read_bytes += got;
    return got;
  }
  OsCallCounts& c_;
};

}  // namespace

OsCallCounts count_os_calls(const std::function<void()>& work) {
  // MAP_SHARED makes the child's increments visible here after the wait; a private copy would stay
  // with the child.
  void* shared = ::mmap(nullptr, sizeof(OsCallCounts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("mmap");
    std::exit(2);
  }
  // Constructs the counters in place in the shared page before the fork, so parent and child see
  // the same object.
  auto* counts = new (shared) OsCallCounts;
  ProgramRun run = run_child([&] {
    // Static, so the counting Os is not destroyed before the child ends, even when `work` ends the
    // process itself.
    static CountingOs counting(*counts);
    ScopedOs installed(&counting);
    work();
  });
  if (run.exit_code != 0) {
    std::fprintf(stderr, "the counted run ended with exit code %d\n", run.exit_code);
    std::exit(2);
  }
  // Copies the counters out before unmapping, so the returned value no longer depends on the
  // shared page.
  OsCallCounts result = *counts;
  ::munmap(shared, sizeof(OsCallCounts));
  return result;
}

void report_os_calls(const std::string& name, const OsCallCounts& c) {
  // Dividing by 1048576.0 gives MiB, so 4194304 bytes print as 4.0. The lock total is the sum of
  // the three kinds.
  std::printf("%s: %ld reads (%.1f MiB), %ld writes, %ld stat, %ld fstat, %ld eaccess, %ld opens, %ld closes, "
              "%ld locks (%ld sharing, %ld append, %ld record), %ld truncates, %ld syncs\n",
              name.c_str(), c.read, c.read_bytes / 1048576.0, c.write, c.stat, c.fstat, c.eaccess, c.open, c.close,
              c.sharing_locks + c.append_locks + c.record_locks, c.sharing_locks, c.append_locks, c.record_locks,
              c.truncate, c.sync);
}

}  // namespace tndm::bench
