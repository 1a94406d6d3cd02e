// The scans of whole record files in one call: names compared where they lie
// in the read-ahead, so that a search costs about what reading the file does.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/runtime/open_file.h"
#include "common/runtime/run_error.h"

namespace tndm {
namespace {

std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// One text looked for, as the scan compares it: most records differ from it
// in the first eight bytes of the field, so those are kept as one word and
// compared first; the rest only when they agree.
struct Wanted {
  long offset;  // of the field, 0-based in the record
  long width;
  const char* text;
  std::uint64_t head;  // the text's first eight bytes (width 8 and more)

  bool held_by(const char* record) const {
    const char* field = record + offset;
    if (width < 8) return std::memcmp(field, text, width) == 0;
    if (word_at(field) != head) return false;
    // The last word overlaps the one before it.
    for (long i = 8; i + 8 < width; i += 8)
      if (word_at(field + i) != word_at(text + i)) return false;
    return word_at(field + width - 8) == word_at(text + width - 8);
  }
};

// The texts that can match at all: a text of another length than its field
// holds in no record.
std::vector<Wanted> wanted_of(const OpenFile& file, std::initializer_list<FieldMatch> any_of) {
  std::vector<Wanted> wanted;
  for (const FieldMatch& match : any_of) {
    const FieldPlace field = match.field;
    if (field.position < 1 || field.width < 0) throw RunError(error::illegal_function_call);
    if (field.position - 1 + field.width > file.record_length) throw RunError(error::field_overflow);
    if (static_cast<long>(match.text.size()) != field.width) continue;
    wanted.push_back({field.position - 1, field.width, match.text.data(),
                      field.width >= 8 ? word_at(match.text.data()) : 0});
  }
  return wanted;
}

bool holds_match(const char* record, const std::vector<Wanted>& wanted) {
  for (const Wanted& text : wanted)
    if (text.held_by(record)) return true;
  return false;
}

}  // namespace

long find_record(int channel, long first, long last, std::initializer_list<FieldMatch> any_of) {
  if (last < first) return 0;
  OpenFile& file = open_file_of_kind(channel, FileKind::record);
  if (first < 1) throw RunError(error::bad_record_number);
  const std::vector<Wanted> wanted = wanted_of(file, any_of);
  const long length = file.record_length;
  for (long n = first; n <= last;) {
    // A record that the window does not hold yet comes as its own fetch
    // would bring it, so the disk is read exactly as a fetch of each record
    // in turn reads it, and fails where that would.
    fetch_record(file, n);
    if (file.record_in_window < 0) {
      if (holds_match(file.record.data(), wanted)) return n;
      ++n;
      continue;
    }
    // The records after it that the window holds too are compared where
    // they lie; the last one compared becomes the current record, as its
    // fetch would have made it.
    const char* start = file.window.data() + file.record_in_window;
    const long held = (static_cast<long>(file.window.size()) - file.record_in_window) / length;
    const char* end = start + std::min(held, last - n + 1) * length;
    const char* record = start;
    while (record < end && !holds_match(record, wanted)) record += length;
    const bool found = record < end;
    if (!found) record -= length;
    const long k = (record - start) / length;
    file.record_in_window += k * length;
    file.current_record = n + k;
    if (found) return n + k;
    n += k + 1;
  }
  return 0;
}

}  // namespace tndm
