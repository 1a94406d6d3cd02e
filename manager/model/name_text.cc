/*
 * Converts names between UTF-8 text and stored code page 437 bytes, and formats them for messages.
 * Input is converted, loses its trailing blanks, and is checked for control bytes and length
 * before it is upper-cased.
 */
#include "manager/model/name_text.h"

#include <cstdio>
#include <optional>

#include "common/alias/alias_file.h"
#include "common/runtime/text.h"
#include "platform/charset/cp437.h"

namespace tndm {
namespace {

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// An empty or all-blank field gives an empty view, because find_last_not_of returns npos; "AB  "
// gives "AB".
std::string_view without_padding(std::string_view stored) {
  size_t end = stored.find_last_not_of(' ');
  return stored.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace

NameInput name_from_text(std::string_view text) {
  std::optional<std::string> bytes = cp437_from_utf8(text);
  if (!bytes) return {"", "is not text of characters of the DOS character set (code page 437)"};
  std::string name(without_padding(*bytes));
  for (char byte : name)
    if (is_control(static_cast<unsigned char>(byte))) return {"", "holds a control character"};
  // The length is counted in code page 437 bytes, one per character: "Ü" is two UTF-8 bytes but
  // one byte here.
  if (name.size() > static_cast<size_t>(kNameLength)) return {"", "has more than 25 characters"};
  return {upper_case(name), ""};
}

std::string name_as_text(std::string_view stored) { return cp437_to_utf8(without_padding(stored)); }

std::string quoted(std::string_view text) {
  std::string shown = "\"";
  for (char c : text) {
    if (is_control(static_cast<unsigned char>(c))) {
      char escape[8];
      // Byte 0x07 becomes the four characters \x07, which fit with the terminator in the 8-byte
      // buffer.
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

std::string shown_name(std::string_view stored) { return quoted(name_as_text(stored)); }

bool is_blank(std::string_view stored) { return stored.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace tndm
