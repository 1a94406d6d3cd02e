// Fixed-length records through the record buffer, and raw bytes.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/open_file.h"
#include "common/run_error.h"
#include "common/text.h"
#include "platform/os.h"

namespace tndm {
namespace {

// Sequential fetches read this much ahead, in whole records, so a scan costs
// about what reading the file in large blocks costs.
constexpr long kReadAheadBytes = 64 * 1024;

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

std::string FieldView::text() const {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  return record_bytes(file).substr(offset, length);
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
  record_bytes(file).replace(field.offset, field.length, pad_right(text, field.length));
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
    long span = std::max(length, kReadAheadBytes / length * length);
    file.window_start = offset;
    read_into(file, file.window, offset, span);
    if (fetch_from_window(file, n)) return;
  }
  file.window.clear();
  file.record = read_at(file, offset, length);
  file.record.resize(length, '\0');
  file.current_record = n;
}

// Written out in both fetches below, so that the fast path needs no call.
inline void fetch(OpenFile& file, long n) {
  check_record_number(n);
  if (!fetch_from_window(file, n)) fetch_from_disk(file, n);
}

std::string_view view_of_record(const OpenFile& file) {
  if (file.record_in_window < 0) return file.record;
  return std::string_view(file.window).substr(file.record_in_window, file.record_length);
}

}  // namespace

void fetch_record(int channel, long n) { fetch(open_file_of_kind(channel, FileKind::record), n); }

std::string_view fetch_record_view(int channel, long n) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  fetch(file, n);
  return view_of_record(file);
}

namespace {

std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether the `width` bytes at `a` and at `b` are the same: eight at a time,
// with no call and no branch per word (the last word overlaps the one before
// it), so that comparing a name in every record costs little beside the read.
inline bool same_bytes(const char* a, const char* b, long width) {
  if (width < 8) return std::memcmp(a, b, width) == 0;
  std::uint64_t differ = word_at(a + width - 8) ^ word_at(b + width - 8);
  for (long i = 0; i + 8 < width; i += 8) differ |= word_at(a + i) ^ word_at(b + i);
  return differ == 0;
}

inline bool holds_match(const char* record, std::initializer_list<FieldMatch> any_of) {
  for (const FieldMatch& match : any_of) {
    const long width = match.field.width;
    if (static_cast<long>(match.text.size()) == width &&
        same_bytes(record + match.field.position - 1, match.text.data(), width))
      return true;
  }
  return false;
}

void check_field(const OpenFile& file, FieldPlace field) {
  if (field.position < 1 || field.width < 0) throw RunError(error::illegal_function_call);
  if (field.position - 1 + field.width > file.record_length) throw RunError(error::field_overflow);
}

}  // namespace

long find_record(int channel, long first, long last, std::initializer_list<FieldMatch> any_of) {
  if (last < first) return 0;
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  check_record_number(first);
  for (const FieldMatch& match : any_of) check_field(file, match.field);
  const long length = file.record_length;
  for (long n = first; n <= last;) {
    // Each record that is not yet in the window comes as any fetch would
    // bring it: so the disk is read exactly as a fetch per record reads it.
    fetch(file, n);
    if (file.record_in_window < 0) {
      if (holds_match(file.record.data(), any_of)) return n;
      ++n;
      continue;
    }
    // The records after it that the window already holds are compared where
    // they lie; the last one compared becomes the current record, as its
    // fetch would have made it.
    const char* record = file.window.data() + file.record_in_window;
    const long held = (static_cast<long>(file.window.size()) - file.record_in_window) / length;
    const long count = std::min(held, last - n + 1);
    long found = -1;
    for (long k = 0; k < count && found < 0; ++k)
      if (holds_match(record + k * length, any_of)) found = k;
    const long stop = found < 0 ? count - 1 : found;
    file.record_in_window += stop * length;
    file.current_record = n + stop;
    if (found >= 0) return n + found;
    n += count;
  }
  return 0;
}

void fetch_next_record(int channel) { fetch_record(channel, open_file_on(channel).current_record + 1); }

void store_record(int channel, long n) {
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  check_record_number(n);
  const long offset = (n - 1) * file.record_length;
  write_fully(channel, file, offset, record_bytes(file));
  // A program always reads back what it stored itself.
  long window_end = file.window_start + static_cast<long>(file.window.size());
  if (offset < window_end && offset + file.record_length > file.window_start) file.window.clear();
  file.current_record = n;
}

void store_next_record(int channel) { store_record(channel, open_file_on(channel).current_record + 1); }

std::string record_buffer(int channel) { return record_bytes(open_file_of_kind(channel, FileKind::record)); }

std::string_view record_view(int channel) { return view_of_record(open_file_of_kind(channel, FileKind::record)); }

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
