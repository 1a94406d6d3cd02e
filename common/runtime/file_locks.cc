// The suite's locks on channels: the kept exclusive hold, the append lock and
// the record lock.
#include <unistd.h>

#include "common/runtime/open_file.h"
#include "common/runtime/run_error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_type.h"
#include "platform/files/region_lock.h"
#include "platform/os/os.h"

namespace tndm {

ExclusiveHold keep_exclusive_hold(int channel) {
  ExclusiveHold hold;
  if (int error = hold.keep(open_file_on(channel).fd)) raise_errno(error);
  return hold;
}

// The channel's file was judged at its open: the lock's descriptor is opened
// on that very file, with no lookup of its path.
AppendLock::AppendLock(int channel) {
  fd_ = open_again(open_file_on(channel).fd, O_WRONLY);
  if (fd_ < 0) raise_errno(errno);
  take();
}

AppendLock::AppendLock(std::string_view path) {
  struct stat looked;
  auto resolved = resolve_dos_path(path, looked);
  if (!resolved) throw RunError(error::path_not_found);
  if (int error = open_without_waiting(resolved->c_str(), O_WRONLY | O_CLOEXEC, 0, fd_, &looked)) raise_errno(error);
  take();
}

void AppendLock::take() {
  if (int error = lock_region(fd_, kAppendLockOffset, 1, RegionLockOwner::descriptor)) {
    os().close(fd_);
    raise_errno(error);
  }
}

AppendLock::~AppendLock() { os().close(fd_); }

RecordLock::RecordLock(int channel, long n) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  if (n < 1) throw RunError(error::bad_record_number);
  fd_ = file.fd;
  start_ = (n - 1) * file.record_length;
  length_ = file.record_length;
  if (file.access == Access::read) {
    fd_ = -1;  // a reader takes no write lock
  } else if (int error = lock_region(fd_, start_, length_, RegionLockOwner::process)) {
    raise_errno(error);
  }
  forget_read_ahead(file);
}

RecordLock::~RecordLock() {
  if (fd_ >= 0) unlock_region(fd_, start_, length_, RegionLockOwner::process);
}

}  // namespace tndm
