// Names as text outside the alias file. The file holds bytes of the DOS
// character set (code page 437); on the command line, in CSV and in JSON a
// name is UTF-8 text: ASCII and the control characters as themselves, bytes
// 0x80 to 0xFF as the characters they show on the PC (0x9A is U+00DC, "Ü").
// The mapping goes both ways for every byte, so a listing read back by
// import gives the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

// A name given as text, ready for the file, or why it cannot be stored.
struct NameInput {
  std::string name;     // bytes of the DOS set, a-z upper-cased, trailing blanks dropped
  std::string refusal;  // empty when the name can be stored
};

// Converts and checks a name typed on the command line or read from CSV:
// refused when it is not UTF-8 text of characters of the DOS set, holds a
// control character, or has more than 25 characters once trailing blanks are
// dropped (they are the file's padding). An empty name is not refused here.
NameInput name_from_text(std::string_view text);

// A name field as stored (blank-padded), as UTF-8 text without the padding.
std::string name_as_text(std::string_view stored);

// UTF-8 text for a message: in double quotes, control characters written as
// \xNN so that they show.
std::string quoted(std::string_view text);
// A stored name or flag for a message: quoted(name_as_text(stored)).
std::string shown_name(std::string_view stored);

// Whether a stored name is all blanks: the first name of a deleted pair.
bool is_blank(std::string_view stored);

}  // namespace tndm
