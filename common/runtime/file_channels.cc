// Opening and closing channels, lengths and record counts.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "common/runtime/open_file.h"
#include "common/runtime/run_error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_probe.h"
#include "platform/files/file_type.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

int os_access_flags(FileKind kind, Access access) {
  if (kind == FileKind::text_input || access == Access::read) return O_RDONLY;
  if (kind == FileKind::text_output || access == Access::write) return O_WRONLY;
  return O_RDWR;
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

std::array<std::unique_ptr<OpenFile>, kMaxChannel + 1> open_files;

bool channel_is_open(int channel) {
  return channel >= 1 && channel <= kMaxChannel && open_files[channel] != nullptr;
}

namespace {

// The Linux path of a DOS-style name; the name's own failures as open_file
// reports them. `looked` gets what the lookup found there, so that the open
// need not look the path up again.
std::string path_to_open(std::string_view path, struct stat& looked) {
  if (path.empty()) throw RunError(error::bad_file_name_or_number);
  auto resolved = resolve_dos_path(path, looked);
  if (!resolved) throw RunError(error::path_not_found);
  // Only blanks: the name is empty once its trailing blanks are dropped.
  if (resolved->empty()) throw RunError(error::bad_file_name_or_number);
  return *resolved;
}

enum class Creation { create, only_judge };

// Opens `resolved` as a file of `kind` for `access`, creating it when missing
// unless the kind is text input, and refuses what is no file. With
// Creation::only_judge a missing file is not created: whether its creation
// would succeed is judged instead, and `fd` stays -1. Returns 0, or the
// error number, with the errno behind it in `cause`.
int open_descriptor(const std::string& resolved, const struct stat& looked, FileKind kind, Access access,
                    Creation creation, int& fd, int& cause) {
  const int flags = os_access_flags(kind, access) | O_CLOEXEC;
  fd = -1;
  bool creating = false;
  int failure = open_without_waiting(resolved.c_str(), flags, 0, fd, &looked);
  if (failure == ENOENT && kind != FileKind::text_input && folder_exists(resolved)) {
    creating = true;
    failure = creation == Creation::create ? open_without_waiting(resolved.c_str(), flags | O_CREAT, 0666, fd)
                                           : creation_refusal(resolved);
  }
  cause = failure;
  if (failure != 0) {
    const bool folder_missing = (failure == ENOENT || failure == ENOTDIR) && !folder_exists(resolved);
    return open_error(failure, kind, creating, folder_missing);
  }
  if (fd < 0) return 0;
  // What the descriptor is decides, not what the path named a moment before.
  struct stat info;
  cause = os().fstat(fd, &info) != 0 ? errno : file_type_refusal(info);
  if (cause == 0) return 0;
  os().close(fd);
  fd = -1;
  return error_from_errno(cause);
}

}  // namespace

OpenOutcome judge_open(std::string_view path, FileKind kind, Access access) {
  OpenOutcome outcome;
  std::string resolved;
  struct stat looked;
  try {
    resolved = path_to_open(path, looked);
  } catch (const RunError& failure) {
    outcome.error_number = failure.number();
    return outcome;
  }
  int fd = -1;
  outcome.error_number = open_descriptor(resolved, looked, kind, access, Creation::only_judge, fd, outcome.cause);
  outcome.would_create = outcome.error_number == 0 && fd < 0;
  if (fd >= 0) os().close(fd);
  return outcome;
}

void open_file(std::string_view path, int channel, FileKind kind, Access access, Sharing sharing,
               long record_length) {
  if (channel > kMaxChannel || path.empty() || channel < 1) throw RunError(error::bad_file_name_or_number);
  if (open_files[channel]) throw RunError(error::file_already_open);
  if (kind == FileKind::record && record_length < 1) throw RunError(error::illegal_function_call);

  struct stat looked;
  const std::string resolved = path_to_open(path, looked);
  int fd = -1;
  int cause = 0;
  if (int failure = open_descriptor(resolved, looked, kind, access, Creation::create, fd, cause))
    throw RunError(failure);
  if (int refusal = take_share_hold(fd, sharing == Sharing::shared ? ShareMode::shared : ShareMode::exclusive)) {
    drop_share_hold(fd);
    os().close(fd);
    raise_errno(refusal);
  }

  auto file = std::make_unique<OpenFile>();
  file->path = resolved;
  file->kind = kind;
  file->access = access;
  file->record_length = kind == FileKind::record ? record_length : kDefaultRecordLength;
  file->fd = fd;
  file->record.assign(file->record_length, '\0');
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
  if (!open_files[channel]) throw RunError(write_error);  // the failed write closed it
  drop_share_hold(file.fd);
  int closed = os().close(file.fd);
  int close_errno = errno;
  open_files[channel].reset();
  if (write_error) throw RunError(write_error);
  if (closed != 0 && close_errno != EINTR) raise_errno(close_errno);
}

void close_all_files() {
  int first_error = 0;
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
  if (twice_rest > record_length || (twice_rest == record_length && whole % 2 == 1)) ++whole;
  return whole;
}

void sync_file(int channel) {
  OpenFile& file = open_file_on(channel);
  if (file.kind == FileKind::text_output) flush_text_output(channel, file);
  if (os().fsync(file.fd) != 0) raise_errno(errno);
}

void cut_file(int channel, long length) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  forget_read_ahead(file);
  if (os().ftruncate(file.fd, length) != 0) raise_errno(errno);
}

void write_fully(int channel, OpenFile& file, long offset, std::string_view bytes) {
  const long start = offset;
  while (!bytes.empty()) {
    ssize_t written = os().pwrite(file.fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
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
