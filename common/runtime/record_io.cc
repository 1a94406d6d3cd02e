// Fixed-length records through the record buffer, and raw bytes.
#include <cerrno>

#include "common/runtime/open_file.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/files/network_file_system.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

// Reads up to `count` bytes at `offset` into `bytes`; fewer when the file
// ends first. A buffer that already has the size is read into as it is, so a
// scan refills its read-ahead window without allocating or clearing it.
void read_into(OpenFile& file, std::string& bytes, long offset, long count) {
  bytes.resize(count);
  long got = 0;
  while (got < count) {
    ssize_t n = os().pread(file.fd, bytes.data() + got, count - got, offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int cause = errno;
      bytes.clear();
      raise_errno(cause);
    }
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
}

std::string read_at(OpenFile& file, long offset, long count) {
  std::string bytes;
  read_into(file, bytes, offset, count);
  return bytes;
}

void check_record_number(long n) {
  if (n < 1) throw RunError(error::bad_record_number);
}

}  // namespace

std::string& record_bytes(OpenFile& file) {
  if (file.record_in_window >= 0) {
    file.record.assign(file.window, file.record_in_window, file.record_length);
    file.record_in_window = -1;
  }
  return file.record;
}

void forget_read_ahead(OpenFile& file) {
  record_bytes(file);
  file.window.clear();
}

namespace {

// The next record of a scan when the read-ahead already holds it: nothing is
// read or copied. The fast path of every fetch, kept apart so that it stays
// small.
bool fetch_from_window(OpenFile& file, long n) {
  const long offset = (n - 1) * file.record_length;
  if (n != file.current_record + 1 || offset < file.window_start ||
      offset + file.record_length > file.window_start + static_cast<long>(file.window.size()))
    return false;
  file.record_in_window = offset - file.window_start;
  file.current_record = n;
  return true;
}

// Any other fetch: a sequential one reads the next window ahead, any other
// one reads just its record.
[[gnu::noinline]] void fetch_from_disk(OpenFile& file, long n) {
  const long length = file.record_length;
  const long offset = (n - 1) * length;
  bool sequential = n == file.current_record + 1;
  // The window is about to change: a record still held in it moves out first.
  record_bytes(file);
  if (sequential) {
    // Only the window's size depends on the answer, so a file system that
    // cannot tell is taken for a local one.
    if (file.read_ahead == 0)
      file.read_ahead =
          network_file_system_of(file.fd) == NetworkFileSystem::none ? kReadAheadBytes : kNetworkReadAheadBytes;
    long span = std::max(length, file.read_ahead / length * length);
    file.window_start = offset;
    read_into(file, file.window, offset, span);
    if (fetch_from_window(file, n)) return;
  }
  file.window.clear();
  file.record = read_at(file, offset, length);
  file.record.resize(length, '\0');
  file.current_record = n;
}

std::string_view view_of_record(const OpenFile& file) {
  if (file.record_in_window < 0) return file.record;
  return std::string_view(file.window).substr(file.record_in_window, file.record_length);
}

}  // namespace

// The fast path is written out in the fetches below, so that it needs no call.
void fetch_record(OpenFile& file, long n) {
  check_record_number(n);
  if (!fetch_from_window(file, n)) fetch_from_disk(file, n);
}

void fetch_record(int channel, long n) { fetch_record(open_file_of_kind(channel, FileKind::record), n); }

std::string_view fetch_record_view(int channel, long n) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  fetch_record(file, n);
  return view_of_record(file);
}

void fetch_next_record(int channel) { fetch_record(channel, open_file_on(channel).current_record + 1); }

void store_record_bytes(int channel, long n, std::string_view bytes) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  check_record_number(n);
  // The padded copy is made before the buffer changes: `bytes` may lie in
  // the read-ahead or in the buffer itself.
  file.record = pad_right(bytes, file.record_length);
  file.record_in_window = -1;
  const long offset = (n - 1) * file.record_length;
  write_fully(channel, file, offset, file.record);
  // A program always reads back what it stored itself.
  long window_end = file.window_start + static_cast<long>(file.window.size());
  if (offset < window_end && offset + file.record_length > file.window_start) file.window.clear();
  file.current_record = n;
}

std::string record_buffer(int channel) { return record_bytes(open_file_of_kind(channel, FileKind::record)); }

void forget_read_ahead(int channel) { forget_read_ahead(open_file_on(channel)); }

std::string read_bytes(int channel, long count) {
  OpenFile& file = open_file_of_kind(channel, FileKind::byte);
  if (count < 0) throw RunError(error::illegal_function_call);
  std::string bytes = read_at(file, file.position, count);
  bytes.resize(count, '\0');
  file.position += count;
  return bytes;
}

void write_bytes(int channel, std::string_view bytes) {
  OpenFile& file = open_file_of_kind(channel, FileKind::byte);
  write_fully(channel, file, file.position, bytes);
  file.position += static_cast<long>(bytes.size());
}

}  // namespace tndm
