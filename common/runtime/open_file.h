// The per-channel state behind common/runtime/file_access.h; shared by its .cc files only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"

namespace tndm {

struct OpenFile {
  std::string path;  // as resolved on the disk
  FileKind kind = FileKind::byte;
  Access access = Access::unspecified;
  long record_length = kDefaultRecordLength;
  int fd = -1;

  // Record kind: the buffer, the current record (0 right after the open) and
  // a read-ahead window of whole records for sequential fetches. A record
  // fetched from the window stays there, at record_in_window, until the
  // buffer itself is wanted or the window changes; so a scan that only looks
  // at its records copies none of them. -1: the buffer holds the record.
  std::string record;
  long record_in_window = -1;
  long current_record = 0;
  long window_start = 0;
  std::string window;
  long read_ahead = 0;  // the window's size in bytes; 0 until the first sequential fetch

  // Byte kind: the current byte offset.
  long position = 0;

  // Text input: a block of the file and where the next block starts.
  std::string block;
  size_t block_position = 0;
  long next_block_offset = 0;
  bool ended = false;  // the end of the file or a Ctrl-Z was met

  // Text output: what is still held, where it goes, and whether the file
  // still has to be emptied.
  std::string pending;
  long output_offset = 0;
  bool empty_pending = false;
};

inline constexpr int kMaxChannel = 255;
// The open files by channel number, empty where a channel is free (0 is
// never used). Looked up inline: a scan looks a channel up for every record.
extern std::array<std::unique_ptr<OpenFile>, kMaxChannel + 1> open_files;

// The file open on `channel`; 52 when the channel is out of range or free.
inline OpenFile& open_file_on(int channel) {
  if (channel < 1 || channel > kMaxChannel || !open_files[channel]) throw RunError(error::bad_file_name_or_number);
  return *open_files[channel];
}

// The file open on `channel`, which must be of `kind`; 54 otherwise.
inline OpenFile& open_file_of_kind(int channel, FileKind kind) {
  OpenFile& file = open_file_on(channel);
  if (file.kind != kind) throw RunError(error::bad_file_mode);
  return file;
}

// Writes all of `bytes` at `offset`. When the disk cannot take them the
// channel is closed and 61 is thrown; other failures throw their error.
void write_fully(int channel, OpenFile& file, long offset, std::string_view bytes);

// Makes record n current as fetch_record(channel, n) does: from the
// read-ahead when it holds the record, else from the disk. n below 1: 63.
void fetch_record(OpenFile& file, long n);

// The record buffer, with a record still held in the window copied into it.
std::string& record_bytes(OpenFile& file);
// Drops the read-ahead window (keeping the current record), so that the next
// fetch reads the disk.
void forget_read_ahead(OpenFile& file);

// Writes out held text output (emptying the file first when still owed).
void flush_text_output(int channel, OpenFile& file);

}  // namespace tndm
