// The board's CALLERS log: 64-byte records, 62 characters of text padded with
// blanks, then CR LF. The suite only ever appends.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

inline constexpr long kLogRecordLength = 64;
inline constexpr long kLogTextLength = 62;

// Opens the log on `channel`: 64-byte records, write access, shared; a
// missing log is created empty.
void open_callers_log(std::string_view path, int channel);

// The record number the next line goes to: file length / 64 + 1, rounded to
// the nearest whole number, a half going to the even one. The 1 is added
// before rounding, so this is not always the record count + 1.
long append_position(long file_length);

// The door's record: the text over 62 blanks and CR LF, cut at 62 characters
// so that every line keeps its line end.
std::string door_log_record(std::string_view text);
// The recorder's record: the text filled with blanks to 62, then CR LF, the
// whole cut or filled to 64 bytes.
std::string recorder_log_record(std::string_view text);

// Appends a 64-byte record at the append position, taken afresh from the
// file's length under the append lock, so that lines of several nodes never
// land on the same record.
void append_log_record(int channel, std::string_view record);

}  // namespace tndm
