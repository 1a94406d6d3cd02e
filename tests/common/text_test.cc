/*
 * Checks the runtime's text helpers: 1-based slicing and searching, blanks and case, byte-wise
 * comparison, number formatting and parsing, rounding into the 16-bit range, two-byte packing and
 * clock-based date and time text. Argument errors come back through error_of as run error numbers,
 * 5 for a bad position, count or length and 6 for a value outside the integer range.
 */
#include "common/runtime/text.h"

#include <gtest/gtest.h>

#include "common/runtime/clock_text.h"
#include "common/runtime/run_error.h"
#include "support/run_error_testing.h"

namespace tndm {
namespace {

using testing::error_of;

// A start past the end gives an empty string rather than an error, and a length past the end is
// cut, so ("ABCDEF", 4, 32767) gives DEF; start 0 or a negative length is error 5.
TEST(TextTest, SubstringOverwriteAndFind) {
  EXPECT_EQ(substring("ABC", 5, 2), "");
  EXPECT_EQ(substring("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(substring("ABCDEF", 4, 32767), "DEF");
  EXPECT_EQ(error_of([] { substring("ABC", 0, 1); }), 5);
  EXPECT_EQ(error_of([] { substring("ABC", 1, -1); }), 5);

  std::string target = "ABCDE";
  // Position 4 of a 5-byte target leaves room for two bytes only, so "xyz" lands as "xy"; position
  // 6 lies past the end and is error 5.
  overwrite_text(target, 4, 10, "xyz");
  EXPECT_EQ(target, "ABCxy");  // never lengthens
  EXPECT_EQ(error_of([&] { overwrite_text(target, 6, 1, "q"); }), 5);

  // The result is the 1-based position of the first match at or after the start, or 0; an empty
  // pattern matches at the start itself while that start lies within the text.
  EXPECT_EQ(find_text("A,B,C", ",", 1), 2);
  EXPECT_EQ(find_text("A,B,C", ",", 3), 4);
  EXPECT_EQ(find_text("A,B,C", ",", 5), 0);
  EXPECT_EQ(find_text("", ",", 1), 0);
  EXPECT_EQ(find_text("AB", "", 2), 2);
  EXPECT_EQ(find_text("AB", "", 3), 0);
  EXPECT_EQ(error_of([] { find_text("AB", "A", 0); }), 5);
}

TEST(TextTest, CharactersAndComparison) {
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(error_of([] { blanks(-1); }), 5);
  EXPECT_EQ(upper_case("abc\xE9z1"), "ABC\xE9Z1");
  // A prefix sorts before the longer text, lower case sorts above upper case, and 0x80 sorts above
  // 'A'.
  EXPECT_LT(compare_text("ABC", "ABC "), 0);
  EXPECT_GT(compare_text("abc", "ABC"), 0);
  EXPECT_GT(compare_text("\x80", "A"), 0);  // bytes compare unsigned
  EXPECT_EQ(compare_text("SMITH", "SMITH"), 0);
  EXPECT_EQ(error_of([] { join_texts({std::string(32767, 'a'), "b"}); }), 5);
}

TEST(TextTest, NumberText) {
  // Non-negative numbers get a blank where the sign would go; number_as_written adds a trailing
  // blank too.
  EXPECT_EQ(number_text(53), " 53");
  EXPECT_EQ(number_text(-7), "-7");
  EXPECT_EQ(number_text(0), " 0");
  EXPECT_EQ(number_text(-32768), "-32768");
  EXPECT_EQ(number_as_written(7), " 7 ");
}

// Parsing skips leading whitespace and embedded blanks, stops at the first character that cannot
// continue a number and gives 0 when nothing is read; &H is hex, &O or a bare & is octal, and D
// works as an exponent like E.
TEST(TextTest, NumberValue) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"  &H1F", 31},  {"&h1f", 31},  {"&O17", 15},   {"&17", 15},     {"12AB", 12},
      {"1 2", 12},     {"ABC", 0},    {"-3.5E1", -35}, {"2.5D1", 25},  {"", 0},
      {" 25", 25},     {"10,60", 10}, {"1E", 1},      {"-", 0},        {"\t\r\n7", 7},
      {".5", 0.5},     {"1.2.3", 1.2}, {"+4", 4},     {"- 5", -5},     {"&", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(number_value(c.text), c.value) << "text: " << c.text;
}

TEST(TextTest, RoundingAndIntegers) {
  // Halves go to the even neighbour, so 2.5 and -2.5 give 2 and -2 while 3.5 gives 4; 32767.4 fits
  // the 16-bit range but 32767.5 does not and is error 6.
  EXPECT_EQ(round_half_even(2.5), 2);
  EXPECT_EQ(round_half_even(3.5), 4);
  EXPECT_EQ(round_half_even(-2.5), -2);
  EXPECT_EQ(to_integer(32767.4), 32767);
  EXPECT_EQ(error_of([] { to_integer(32767.5); }), 6);
  EXPECT_EQ(error_of([] { to_integer(-32769); }), 6);

  // Integers pack as two little-endian bytes, 1 as 01 00, and 34 12 reads back as 0x1234; a
  // one-byte string is error 5.
  EXPECT_EQ(int16_to_bytes(1), std::string("\x01\x00", 2));
  EXPECT_EQ(int16_to_bytes(-2), "\xFE\xFF");
  EXPECT_EQ(int16_from_bytes("\x34\x12"), 0x1234);
  EXPECT_EQ(int16_from_bytes("\xFF\xFF"), -1);
  EXPECT_EQ(error_of([] { int16_from_bytes("x"); }), 5);
  EXPECT_EQ(real64_to_bytes(0.0), std::string(8, '\0'));
}

TEST(TextTest, DateAndTimeTexts) {
  // Dates print month-day-year; a last time field of 50 or more carries into the next second, and
  // the carry can roll minutes and hours, 23:59:59 wrapping to 00:00:00.
  EXPECT_EQ(date_text(LocalTime{1993, 1, 3, 0, 0, 0, 0}), "01-03-1993");
  EXPECT_EQ(time_text(LocalTime{1993, 1, 3, 10, 15, 42, 50}), "10:15:43");
  EXPECT_EQ(time_text(LocalTime{1993, 1, 3, 10, 15, 42, 49}), "10:15:42");
  EXPECT_EQ(time_text(LocalTime{1993, 1, 3, 9, 59, 59, 70}), "10:00:00");
  EXPECT_EQ(time_text(LocalTime{1993, 1, 3, 23, 59, 59, 50}), "00:00:00");
  // With no argument time_text reads the installed clock; resetting it to nullptr keeps the fixed
  // time out of later tests.
  FixedClock fixed({2026, 12, 12, 9, 5, 0, 0});
  set_clock(&fixed);
  EXPECT_EQ(time_text().substr(0, 5), "09:05");
  set_clock(nullptr);
}

}  // namespace
}  // namespace tndm
