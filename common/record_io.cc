// Fixed-length records through the record buffer, and raw bytes.
#include <cerrno>

#include "common/open_file.h"
#include "common/run_error.h"
#include "common/text.h"
#include "platform/os.h"

namespace tndm {
namespace {

// Sequential fetches read this much ahead, in whole records, so a scan costs
// about what reading the file in large blocks costs.
constexpr long kReadAheadBytes = 64 * 1024;

// Reads up to `count` bytes at `offset`; fewer when the file ends first.
std::string read_at(OpenFile& file, long offset, long count) {
  std::string bytes(count, '\0');
  long got = 0;
  while (got < count) {
    ssize_t n = os().pread(file.fd, bytes.data() + got, count - got, offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raise_errno(errno);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return bytes;
}

void check_record_number(long n) {
  if (n < 1) throw RunError(error::bad_record_number);
}

}  // namespace

std::string FieldView::text() const {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  return file.record.substr(offset, length);
}

std::vector<FieldView> define_fields(int channel, std::initializer_list<long> lengths) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  std::vector<FieldView> fields;
  long offset = 0;
  for (long length : lengths) {
    if (length < 0) throw RunError(error::illegal_function_call);
    if (offset + length > file.record_length) throw RunError(error::field_overflow);
    fields.push_back({channel, offset, length});
    offset += length;
  }
  return fields;
}

void set_field(const FieldView& field, std::string_view text) {
  OpenFile& file = open_file_of_kind(field.channel, FileKind::record);
  file.record.replace(field.offset, field.length, pad_right(text, field.length));
}

void fetch_record(int channel, long n) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  check_record_number(n);
  const long length = file.record_length;
  const long offset = (n - 1) * length;
  bool sequential = n == file.current_record + 1;
  if (!sequential) file.window.clear();

  bool in_window = !file.window.empty() && offset >= file.window_start &&
                   offset + length <= file.window_start + static_cast<long>(file.window.size());
  if (sequential && !in_window) {
    long span = std::max(length, kReadAheadBytes / length * length);
    file.window = read_at(file, offset, span);
    file.window_start = offset;
    in_window = offset + length <= file.window_start + static_cast<long>(file.window.size());
  }
  if (in_window) {
    file.record.assign(file.window, offset - file.window_start, length);
  } else {
    file.record = read_at(file, offset, length);
    file.record.resize(length, '\0');
    if (sequential) file.window.clear();
  }
  file.current_record = n;
}

void fetch_next_record(int channel) { fetch_record(channel, open_file_on(channel).current_record + 1); }

void store_record(int channel, long n) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  check_record_number(n);
  const long offset = (n - 1) * file.record_length;
  write_fully(channel, file, offset, file.record);
  // A program always reads back what it stored itself.
  long window_end = file.window_start + static_cast<long>(file.window.size());
  if (offset < window_end && offset + file.record_length > file.window_start) file.window.clear();
  file.current_record = n;
}

void store_next_record(int channel) { store_record(channel, open_file_on(channel).current_record + 1); }

std::string record_buffer(int channel) { return open_file_of_kind(channel, FileKind::record).record; }

std::string_view record_view(int channel) { return open_file_of_kind(channel, FileKind::record).record; }

void forget_read_ahead(int channel) { open_file_on(channel).window.clear(); }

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
