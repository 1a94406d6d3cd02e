/*
 * Converts alias records between their 52-byte stored form and their fields, and keeps an alias
 * file open on one runtime channel together with a record count. The count comes from the file's
 * length at open, and the object's own writes raise it; count_on_disk and refresh take it afresh
 * from the length. Appends place their record from the length under the append lock. Opening
 * finishes any interrupted pack before the caller sees the file.
 */
#include "common/alias/alias_file.h"

#include "common/alias/pack_marker.h"
#include "common/alias/pack_repair.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"

namespace tndm {

AliasRecord AliasRecord::from_bytes(std::string_view bytes) {
  // Input shorter than 52 bytes is blank-padded first, so indexes 50 and 51 always exist.
  std::string record = pad_right(bytes, kAliasRecordLength);
  return {record.substr(0, 25), record.substr(25, 25), record[50], record[51]};
}

std::string AliasRecord::to_bytes() const {
  if (first_name.size() > kNameLength || second_name.size() > kNameLength)
    throw RunError(error::illegal_function_call);
  return pad_right(first_name, kNameLength) + pad_right(second_name, kNameLength) + lock_flag + allow_flag;
}

std::string head_record_text() { return std::string(50, 'X') + "NY"; }

void AliasFile::open(std::string_view path, int channel) {
  // Looked for after the open: a pack empties the file only while no other
  // program has it open, so the marker cannot appear once the open is done.
  open_as_is(path, channel);
  // The file is closed before the repair, which reuses the same channel, and then reopened; the
  // loop repeats while a marker still lies beside the file.
  while (pack_marker_present(path)) {
    close();
    finish_interrupted_pack(path, channel);
    open_as_is(path, channel);
  }
}

void AliasFile::open_as_is(std::string_view path, int channel) {
  open_file(path, channel, FileKind::record, Access::read_write, Sharing::shared, kAliasRecordLength);
  channel_ = channel;
  record_count_ = count_on_disk();
}

void AliasFile::close() { close_file(channel_); }

long AliasFile::count_on_disk() const { return count_records(file_length(channel_), kAliasRecordLength); }

void AliasFile::refresh() {
  forget_read_ahead(channel_);
  record_count_ = count_on_disk();
}

std::string AliasFile::read_record_bytes(long n) {
  fetch_record(channel_, n);
  return record_buffer(channel_);
}

AliasRecord AliasFile::read_record(long n) { return AliasRecord::from_bytes(fetch_record_view(channel_, n)); }

AliasRecord AliasFile::found_record() const { return AliasRecord::from_bytes(record_buffer(channel_)); }

void AliasFile::write_record(long n, std::string_view bytes) {
  store_record_bytes(channel_, n, bytes);
  if (n > record_count_) record_count_ = n;
}

long AliasFile::append_record(std::string_view bytes) {
  AppendLock lock(channel_);
  return append_record(bytes, lock);
}

long AliasFile::append_record(std::string_view bytes, const AppendLock&) {
  // The place comes from the length on disk, not from record_count_. If this program opened the
  // file at 10 records and another has since appended record 11, this write goes to 12.
  long n = count_on_disk() + 1;
  write_record(n, bytes);
  record_count_ = n;
  return n;
}

void AliasFile::complete_head_records(const AppendLock&) {
  // Starts after the last record on disk and runs up to 3. An empty file gets records 1 to 3; a
  // file of 3 or more records gets none.
  for (long n = count_on_disk() + 1; n <= kHeadRecords; ++n) write_record(n, head_record_text());
}

}  // namespace tndm
