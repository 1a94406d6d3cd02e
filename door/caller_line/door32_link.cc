/*
 * Turns a DOOR32.SYS drop file into a caller line. read_door32 reads the comm type and handle
 * lines on a runtime channel and closes it again. door32_line turns those two texts into a
 * descriptor, standard I/O or no line, and otherwise throws error 52. Door32Link does this at
 * every open and forwards transmit and close to the line it made.
 */
#include "door/caller_line/door32_link.h"

#include <cstdlib>
#include <string>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/line/descriptor_link.h"
#include "platform/line/stdio_link.h"

namespace tndm {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A text of only blanks and tabs gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text as a number: an optional minus sign, then 1 to 9 digits.
bool whole_number(std::string_view text, long& value) {
  // Nine digits at most fits in a long, and "-" alone has no digits and is rejected.
  const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
  if (digits.empty() || digits.size() > 9) return false;
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  value = std::strtol(std::string(text).c_str(), nullptr, 10);
  return true;
}

}  // namespace

Door32Line door32_line(std::string_view comm_type, std::string_view handle) {
  const std::string_view type = trimmed(comm_type);
  // Type 0 is decided before the handle is looked at, so any handle, even an empty one, is
  // accepted.
  if (type == "0") return {Door32Line::Kind::none, -1};
  long fd = 0;
  if ((type == "1" || type == "2") && whole_number(trimmed(handle), fd)) {
    if (fd >= 0) return {Door32Line::Kind::descriptor, static_cast<int>(fd)};
    // A handle of -1 means standard I/O only for type 2. Type 1 with -1, or any other negative
    // handle, is error 52.
    if (fd == -1 && type == "2") return {Door32Line::Kind::standard_io, -1};
  }
  throw RunError(error::bad_file_name_or_number);
}

Door32Line read_door32(std::string_view path, int channel) {
  open_file(path, channel, FileKind::text_input, Access::unspecified, Sharing::shared);
  const std::string comm_type = read_line(channel);
  // The handle line is read only for type 0's opposite, so a one-line file with type 0 does not
  // raise error 62.
  const std::string handle = trimmed(comm_type) == "0" ? std::string() : read_line(channel);
  close_file(channel);
  return door32_line(comm_type, handle);
}

int Door32Link::open() {
  // The previous line is closed and dropped before rereading, so a second open uses the file's
  // current contents.
  close();
  line_.reset();
  const Door32Line named = read_door32(path_, channel_);
  if (named.kind == Door32Line::Kind::descriptor) line_ = std::make_unique<DescriptorLink>(named.fd);
  if (named.kind == Door32Line::Kind::standard_io) line_ = std::make_unique<StdioLink>();
  // Comm type 0 leaves no line and counts as a successful open, with 0 returned.
  if (!line_) return 0;
  return line_->open();
}

void Door32Link::transmit(std::string_view bytes) {
  if (line_) line_->transmit(bytes);
}

void Door32Link::close() {
  if (line_) line_->close();
}

}  // namespace tndm
