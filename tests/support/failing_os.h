// A countdown fault injector for the file calls of platform/os/os.h: it counts
// the calls of the kinds a test chooses and makes the Nth of them fail with
// a chosen errno, or sends the process a signal there, letting every other
// call through to the real system.
//
// A countdown test runs the program once for N = 1, 2, 3, ... with a fresh
// copy of its files and stops at the first N for which no fault fired (the
// run made fewer than N counted calls).
//
// The counts live in memory shared with the process that built the injector,
// so a test that runs the program in a forked child (which ends the process
// as the real program does) reads them in the parent afterwards.
#pragma once

#include <cerrno>
#include <initializer_list>

#include "platform/os/os.h"

namespace tndm::testing {

enum class FileCall {
  open, read, pread, pwrite, fstat, ftruncate, fsync, close, lock_region, stat, eaccess, unlink, duplicate
};
const char* name_of(FileCall call);

// A set of FileCall kinds.
class FileCalls {
 public:
  FileCalls(std::initializer_list<FileCall> calls) {
    for (FileCall call : calls) bits_ |= bit(call);
  }
  // Every file call the runtime makes.
  static FileCalls all();
  bool contains(FileCall call) const { return (bits_ & bit(call)) != 0; }

 private:
  static unsigned bit(FileCall call) { return 1u << static_cast<unsigned>(call); }
  unsigned bits_ = 0;
};

struct Fault {
  long nth = 0;             // the counted call that fails, from 1; 0: none fails
  int error = ENOSPC;       // the errno it fails with
  bool persistent = false;  // every counted call after it fails too (a disk that stays full)
  // Instead of failing, the counted call sends this signal to the process
  // first and then goes through, as if the signal had arrived at that moment:
  // SIGKILL ends the process there, as a kill or a power loss would.
  int raises = 0;
};

class FailingOs : public Os {
 public:
  FailingOs(FileCalls counted, Fault fault);
  ~FailingOs() override;
  FailingOs(const FailingOs&) = delete;
  FailingOs& operator=(const FailingOs&) = delete;

  // Starts again from no calls with another fault.
  void reset(Fault fault);
  const Fault& fault() const { return fault_; }
  // Counted calls made so far (in this process or a forked child).
  long counted() const;
  // Whether the fault has fired, and the kind of call it fired on first.
  bool fired() const;
  FileCall fired_on() const;

  int open(const char* path, int flags, mode_t mode) override;
  int stat(const char* path, struct stat* info) override;
  ssize_t read(int fd, void* buffer, size_t count) override;
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override;
  int fstat(int fd, struct stat* info) override;
  int ftruncate(int fd, off_t length) override;
  int fsync(int fd) override;
  // A failed close still releases the descriptor, as Linux does.
  int close(int fd) override;
  int lock_region(int fd, int command, struct flock* lock) override;
  int eaccess(const char* path, int mode) override;
  int unlink(const char* path) override;
  int duplicate(int fd) override;

 private:
  struct Counts;
  // Counts the call when its kind is counted; true when it is to fail (errno set).
  bool fails(FileCall call);

  FileCalls counted_kinds_;
  Fault fault_;
  Counts* counts_;  // shared with forked children
};

}  // namespace tndm::testing
