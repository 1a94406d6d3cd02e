// Opening and closing channels, lengths and record counts.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "common/open_file.h"
#include "common/run_error.h"
#include "platform/dos_path.h"
#include "platform/file_type.h"
#include "platform/os.h"

namespace tndm {
namespace {

// The first test wins, so text input opened with Access::write is still read-only. A record file
// with Access::unspecified gets read and write.
int os_access_flags(FileKind kind, Access access) {
  if (kind == FileKind::text_input || access == Access::read) return O_RDONLY;
  if (kind == FileKind::text_output || access == Access::write) return O_WRONLY;
  return O_RDWR;
}

// A name with no slash lies in the current folder and counts as present. "/X" checks "/".
bool directory_exists(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The error number for a failed open, as the DOS open reported it.
int open_error(int errno_value, FileKind kind, bool creating, const std::string& path) {
  // A missing name only becomes path_not_found when its folder is missing too. Otherwise ENOENT
  // falls through, to file_not_found for text input.
  if (errno_value == ENOENT || errno_value == ENOTDIR) {
    if (!directory_exists(path)) return error::path_not_found;
  }
  if (errno_value == EMFILE || errno_value == ENFILE) return error::too_many_files;
  bool refused = errno_value == EACCES || errno_value == EPERM || errno_value == EISDIR ||
                 errno_value == EROFS || errno_value == ENXIO || errno_value == ENODEV ||
                 errno_value == ETXTBSY;
  // EWOULDBLOCK is tested before the refusal list, so a busy file reads as permission_denied
  // rather than an access error.
  if (errno_value == EWOULDBLOCK) return error::permission_denied;
  if (refused) return error::path_file_access_error;
  if (creating) {
    if (kind == FileKind::text_output) return error::too_many_files;
    if (errno_value == ENOSPC || errno_value == EDQUOT) return error::too_many_files;
    return error::path_file_access_error;
  }
  if (kind == FileKind::text_input) return error::file_not_found;
  return error_from_errno(errno_value);
}

// A full disk takes only part of a write. When that part is the end of the
// file (an append), it is cut off again, so that no record is left torn in
// two at the end of a log or the alias file. A part written inside the file
// stays: there is nothing to cut. The failure itself is what gets reported.
void cut_partial_write(int fd, long start, long end) {
  struct stat info;
  if (os().fstat(fd, &info) == 0 && info.st_size == end) os().ftruncate(fd, start);
}

}  // namespace

// Indexed by channel number itself; slot 0 stays unused and a null slot is a free channel.
std::array<std::unique_ptr<OpenFile>, kMaxChannel + 1> open_files;

[[noreturn]] void raise_errno(int errno_value) { throw RunError(error_from_errno(errno_value)); }

bool channel_is_open(int channel) {
  return channel >= 1 && channel <= kMaxChannel && open_files[channel] != nullptr;
}

void open_file(std::string_view path, int channel, FileKind kind, Access access, Sharing sharing,
               long record_length) {
  if (channel > kMaxChannel || path.empty() || channel < 1) throw RunError(error::bad_file_name_or_number);
  if (open_files[channel]) throw RunError(error::file_already_open);
  if (kind == FileKind::record && record_length < 1) throw RunError(error::illegal_function_call);

  auto resolved = resolve_dos_path(path);
  if (!resolved) throw RunError(error::path_not_found);

  // Only blanks: the name is empty once its trailing blanks are dropped.
  if (resolved->empty()) throw RunError(error::bad_file_name_or_number);

  int flags = os_access_flags(kind, access) | O_CLOEXEC;
  bool creating = false;
  int fd = open_without_waiting(resolved->c_str(), flags, 0);
  // Creation is retried only for a missing name of a non-input kind whose folder exists. A missing
  // folder leaves fd negative and gives path_not_found.
  if (fd < 0 && errno == ENOENT && kind != FileKind::text_input && directory_exists(*resolved)) {
    creating = true;
    fd = open_without_waiting(resolved->c_str(), flags | O_CREAT, 0666);
  }
  if (fd < 0) throw RunError(open_error(errno, kind, creating, *resolved));

  // What the descriptor is decides, not what the path named a moment before.
  struct stat info;
  // Zero from file_type_refusal means the descriptor may be used; any other value is an errno that
  // rejects it.
  int unusable = os().fstat(fd, &info) != 0 ? errno : file_type_refusal(info);
  if (unusable) {
    os().close(fd);
    throw RunError(error_from_errno(unusable));
  }
  // The hold is dropped before the close even on refusal, so no partial hold outlives the
  // descriptor.
  if (int refusal = take_share_hold(fd, sharing == Sharing::shared ? ShareMode::shared : ShareMode::exclusive)) {
    drop_share_hold(fd);
    os().close(fd);
    throw RunError(refusal == EWOULDBLOCK ? error::permission_denied : error_from_errno(refusal));
  }

  auto file = std::make_unique<OpenFile>();
  file->path = *resolved;
  file->kind = kind;
  file->access = access;
  // Only record files keep the given length. The others get 128 bytes, so the record buffer always
  // holds exactly record_length bytes.
  file->record_length = kind == FileKind::record ? record_length : kDefaultRecordLength;
  file->fd = fd;
  file->record.assign(file->record_length, '\0');
  // While set, file_length reports only the collected output, as the file counts as empty until
  // its first flush.
  file->empty_pending = kind == FileKind::text_output;
  open_files[channel] = std::move(file);
}

void close_file(int channel) {
  if (!channel_is_open(channel)) return;
  OpenFile& file = *open_files[channel];
  int write_error = 0;
  if (file.kind == FileKind::text_output) {
    try {
      flush_text_output(channel, file);
    } catch (const RunError& e) {
      write_error = e.number();
    }
  }
  // A failed flush may have closed the channel and reset its slot, leaving `file` dangling, so the
  // slot is checked before `file` is used again.
  if (!open_files[channel]) throw RunError(write_error);  // the failed write closed it
  drop_share_hold(file.fd);
  int closed = os().close(file.fd);
  // Saved at once, because the reset below may change errno.
  int close_errno = errno;
  open_files[channel].reset();
  if (write_error) throw RunError(write_error);
  // A write failure outranks a close failure, and EINTR on close is not reported.
  if (closed != 0 && close_errno != EINTR) raise_errno(close_errno);
}

void close_file(std::initializer_list<int> list) {
  for (int channel : list) close_file(channel);
}

void close_all_files() {
  int first_error = 0;
  // Each channel is closed even after a failure; only the first error number is thrown.
  for (int channel = 1; channel <= kMaxChannel; ++channel) {
    try {
      close_file(channel);
    } catch (const RunError& e) {
      if (!first_error) first_error = e.number();
    }
  }
  if (first_error) throw RunError(first_error);
}

long file_length(int channel) {
  OpenFile& file = open_file_on(channel);
  if (file.kind == FileKind::text_output && file.empty_pending) return static_cast<long>(file.pending.size());
  struct stat info;
  if (os().fstat(file.fd, &info) != 0) raise_errno(errno);
  long length = static_cast<long>(info.st_size);
  if (file.kind == FileKind::text_output)
    length = std::max(length, file.output_offset + static_cast<long>(file.pending.size()));
  return length;
}

long count_records(long length, long record_length) {
  long whole = length / record_length;
  long twice_rest = 2 * (length % record_length);
  // Half goes to even. Length 448, record 128: whole 3, twice_rest 128 equals 128 and 3 is odd, so
  // 4. Length 320: 2 stays 2. Length 200: 144 > 128, so 2.
  if (twice_rest > record_length || (twice_rest == record_length && whole % 2 == 1)) ++whole;
  return whole;
}

void sync_file(int channel) {
  OpenFile& file = open_file_on(channel);
  if (file.kind == FileKind::text_output) flush_text_output(channel, file);
  if (os().fsync(file.fd) != 0) raise_errno(errno);
}

void write_fully(int channel, OpenFile& file, long offset, std::string_view bytes) {
  const long start = offset;
  while (!bytes.empty()) {
    ssize_t written = os().pwrite(file.fd, bytes.data(), bytes.size(), offset);
    // A write interrupted before any byte is retried at the same offset.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes is treated as a full disk. Example: 100 of 128 bytes appended, then
      // 0, so the file is cut back to start. On disk_full the slot is reset, so the caller's
      // OpenFile reference is dead afterwards.
      int cause = written < 0 ? errno : ENOSPC;
      int number = error_from_errno(cause);
      if (offset > start) cut_partial_write(file.fd, start, offset);
      if (number == error::disk_full) {
        file.pending.clear();
        drop_share_hold(file.fd);
        os().close(file.fd);
        open_files[channel].reset();
      }
      throw RunError(number);
    }
    bytes.remove_prefix(written);
    offset += written;
  }
}

}  // namespace tndm
