/*
 * Builds the CALLERS log's 64-byte records in two ways and appends each at a record number taken
 * from the file's length. The append lock keeps the length read and the store together, so two
 * nodes never pick the same record.
 */
#include "common/board/callers_log.h"

#include "common/runtime/file_access.h"
#include "common/runtime/text.h"

namespace tndm {

void open_callers_log(std::string_view path, int channel) {
  open_file(path, channel, FileKind::record, Access::write, Sharing::shared, kLogRecordLength);
}

// The extra 64 is added before count_records rounds: a 128-byte log gives 192 / 64 = 3, and a torn
// 96-byte log gives 160 / 64 = 2.5, which rounds to the even 2.
long append_position(long length) { return count_records(length + kLogRecordLength, kLogRecordLength); }

std::string door_log_record(std::string_view text) {
  std::string record = blanks(kLogTextLength) + "\r\n";
  // overwrite_text stops at 62 characters, so the CR LF in bytes 63 and 64 always stays.
  overwrite_text(record, 1, kLogTextLength, text);
  return record;
}

std::string recorder_log_record(std::string_view text) {
  std::string line(text);
  // Text longer than 62 characters is kept whole here; pad_right then cuts the whole to 64 bytes,
  // so such a record loses part or all of its CR LF.
  if (line.size() < kLogTextLength) line += blanks(kLogTextLength - static_cast<long>(line.size()));
  return pad_right(line + "\r\n", kLogRecordLength);
}

void append_log_record(int channel, std::string_view record) {
  AppendLock lock(channel);
  store_record_bytes(channel, append_position(file_length(channel)), record);
}

}  // namespace tndm
