// The boards' DOS character set (code page 437) and its Unicode equivalents.
// Board texts are bytes of this set; files and the serial line get the bytes
// unchanged, a UTF-8 terminal shows the matching characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tndm {

// The character a byte shows as on the PC text screen (0x01 is U+263A, 0xB3 is U+2502).
char32_t cp437_glyph(unsigned char byte);

// A byte string of the DOS set as UTF-8; control bytes (below 0x20, and 0x7F)
// are passed through unchanged, so line ends and escape sequences still work.
std::string cp437_to_utf8(std::string_view bytes);

// One screen cell's byte as UTF-8 (every byte, control bytes included, as its glyph; 0 as a blank).
std::string cp437_glyph_utf8(unsigned char byte);

// The byte of the DOS set for a typed character, or -1 when the set has none.
int cp437_from_unicode(char32_t c);

// The inverse of cp437_to_utf8: UTF-8 text back to bytes of the DOS set, the
// control characters (U+0000 to U+001F, U+007F) to the same bytes. nullopt
// when the text is not well-formed UTF-8 or holds a character the set lacks.
// For every byte string b, cp437_from_utf8(cp437_to_utf8(b)) == b.
std::optional<std::string> cp437_from_utf8(std::string_view text);

}  // namespace tndm
