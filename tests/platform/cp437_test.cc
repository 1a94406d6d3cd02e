// The DOS character set as UTF-8 text and back: every byte string survives
// the round trip, and text that is not UTF-8 or not in the set is refused.
#include <gtest/gtest.h>

#include "platform/charset/cp437.h"

namespace tndm {
namespace {

TEST(Cp437Text, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = cp437_to_utf8(all);
  EXPECT_EQ(cp437_from_utf8(text), all);
  // Each byte alone, so a failure names it.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(cp437_from_utf8(cp437_to_utf8(one)), one) << "byte " << b;
  }
}

TEST(Cp437Text, CharactersOfTheSetBecomeTheirBytes) {
  struct Case {
    std::string text, bytes;
  };
  const Case cases[] = {
      {"M\xC3\x9CLLER", "M\x9ALLER"},    // U+00DC
      {"\xE2\x96\x91", "\xB0"},           // U+2591, light shade
      {"\xC2\xA0", "\xFF"},               // U+00A0, no-break space
      {"\x01\x1B\x7F", "\x01\x1B\x7F"},  // control characters as themselves
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_from_utf8(c.text), c.bytes) << c.text;
}

TEST(Cp437Text, RefusesMalformedTextAndCharactersOutsideTheSet) {
  const std::string refused[] = {
      "\x9A",                  // a raw byte of the set is not UTF-8
      "\xC3",                  // cut short
      "\xC3\x41",              // continuation missing
      "\xC0\x80",              // overlong NUL
      "\xE0\x81\x81",          // overlong A
      "\xE2\x82\xAC",          // U+20AC, euro sign: not in the set
      "\xE2\x98\xBA",          // U+263A, the glyph of 0x01 is no character of the text
      "\xF0\x9F\x98\x80",      // beyond U+FFFF
      std::string("A\xC3", 2),
  };
  for (const std::string& text : refused) EXPECT_EQ(cp437_from_utf8(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tndm
