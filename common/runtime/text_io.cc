// Text files: lines and number items in, text out.
#include <cerrno>

#include "common/runtime/open_file.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

constexpr long kBlockBytes = 64 * 1024;
constexpr int kEnd = -1;
constexpr char kCtrlZ = 0x1A;

// The next byte of a text input file without taking it; kEnd at the end of
// the file or at a Ctrl-Z, past which nothing is ever read.
int peek(OpenFile& file) {
  // Reads the next 64 KiB block at next_block_offset only once the current block is used up. A
  // read interrupted by a signal is retried.
  while (!file.ended && file.block_position >= file.block.size()) {
    file.block.resize(kBlockBytes);
    ssize_t n = os().pread(file.fd, file.block.data(), kBlockBytes, file.next_block_offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Clearing the block before raising keeps block_position at or past its size, so the next
      // peek attempts the read again.
      file.block.clear();
      raise_errno(errno);
    }
    file.block.resize(n);
    file.block_position = 0;
    file.next_block_offset += n;
    // A read of zero bytes marks the end, so later peeks return kEnd without reading again.
    if (n == 0) file.ended = true;
  }
  if (file.ended) return kEnd;
  char c = file.block[file.block_position];
  if (c == kCtrlZ) {
    // Setting `ended` at a Ctrl-Z leaves block_position on it, so every later peek returns kEnd as
    // well.
    file.ended = true;
    return kEnd;
  }
  // The byte is returned as unsigned, so bytes from 0x80 up are never mistaken for kEnd.
  return static_cast<unsigned char>(c);
}

// take only advances, so it must follow a peek that did not return kEnd.
void take(OpenFile& file) { ++file.block_position; }

// Takes one line end if one is next: CR, CR LF, or a lone LF.
void take_line_end(OpenFile& file) {
  int c = peek(file);
  if (c == '\r') {
    take(file);
    if (peek(file) == '\n') take(file);
  } else if (c == '\n') {
    take(file);
  }
}

void skip_blanks(OpenFile& file) {
  while (peek(file) == ' ') take(file);
}

}  // namespace

std::string read_line(int channel) {
  OpenFile& file = open_file_of_kind(channel, FileKind::text_input);
  // Only a file that is already at its end is error 62. A last line with no line end is still
  // returned.
  if (peek(file) == kEnd) throw RunError(error::input_past_end);
  std::string line;
  for (int c = peek(file); c != kEnd && c != '\r' && c != '\n'; c = peek(file)) {
    take(file);
    // NUL bytes are consumed but left out of the line.
    if (c != 0) line += static_cast<char>(c);
  }
  take_line_end(file);
  // The check comes after the whole line and its line end have been consumed, so the next read
  // starts after the overlong line.
  if (line.size() > kMaxTextLength) throw RunError(error::illegal_function_call);
  return line;
}

int read_number_item(int channel) {
  OpenFile& file = open_file_of_kind(channel, FileKind::text_input);
  skip_blanks(file);
  if (peek(file) == kEnd) throw RunError(error::input_past_end);
  std::string item;
  // An item ends at a comma, a blank or a line end. For "12, 7\r\n" the first call gives 12 and
  // takes the comma, and the second gives 7 and takes CR LF.
  for (int c = peek(file); c != kEnd && c != ',' && c != ' ' && c != '\r' && c != '\n'; c = peek(file)) {
    take(file);
    if (c != 0) item += static_cast<char>(c);
  }
  skip_blanks(file);
  if (peek(file) == ',') take(file); else take_line_end(file);
  // An item that holds no number gives 0, while a value outside the 16-bit range throws error 6.
  return to_integer(number_value(item));
}

bool at_end_of_file(int channel) {
  return peek(open_file_of_kind(channel, FileKind::text_input)) == kEnd;
}

void flush_text_output(int channel, OpenFile& file) {
  // A pending empty request truncates the file before any pending text is written and restarts
  // writing at offset 0.
  if (file.empty_pending) {
    if (os().ftruncate(file.fd, 0) != 0) raise_errno(errno);
    file.empty_pending = false;
    file.output_offset = 0;
  }
  if (file.pending.empty()) return;
  std::string bytes;
  // The buffered text is swapped out before writing, so `pending` is empty when write_fully is
  // called.
  bytes.swap(file.pending);
  write_fully(channel, file, file.output_offset, bytes);
  file.output_offset += static_cast<long>(bytes.size());
}

void write_line(int channel, std::string_view text) {
  OpenFile& file = open_file_of_kind(channel, FileKind::text_output);
  (file.pending += text) += "\r\n";
  // Text stays buffered until it reaches 64 KiB, and only then is it written.
  if (static_cast<long>(file.pending.size()) >= kBlockBytes) flush_text_output(channel, file);
}

}  // namespace tndm
