// Text and number operations shared by the three programs. A text is a byte
// string (std::string) of 0 to 32767 bytes; positions are 1-based. Every
// operation given an argument outside its range throws RunError 5.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tndm {

inline constexpr long kMaxTextLength = 32767;

// Up to `count` bytes from position `start`; a start past the end gives "".
std::string substring(std::string_view text, long start, long count);
// Replaces min(count, source length, target length - start + 1) bytes of
// `target` from `start` by the first bytes of `source`; the length never changes.
// A start below 1 or past the end, or a negative count, is error 5.
void overwrite_text(std::string& target, long start, long count, std::string_view source);
// Position of the first occurrence of `pattern` at or after `start`, 0 if none.
long find_text(std::string_view text, std::string_view pattern, long start);
std::string blanks(long n);
// Only a-z change.
std::string upper_case(std::string_view text);
// Compares bytes as unsigned values; a text that begins another is the lesser.
// Returns <0, 0 or >0.
int compare_text(std::string_view a, std::string_view b);
// Joins texts; a result over 32767 bytes is error 5.
std::string join_texts(std::initializer_list<std::string_view> parts);
// `text` filled with blanks on the right to `width`, or cut to it.
std::string pad_right(std::string_view text, size_t width);

// Decimal text with a sign place: " 53", "-7", " 0".
std::string number_text(long value);
// How a number is written to a screen or file as a number: " 53 ".
std::string number_as_written(long value);
// The number a text begins with: blanks, tabs, CR and LF are skipped before
// and inside it; &H starts hexadecimal, &O or & octal; otherwise a sign,
// digits, a decimal point and an exponent (E or D). 0 when there is none.
double number_value(std::string_view text);
// The nearest whole number, a half going to the even one.
double round_half_even(double value);
// round_half_even into the 16-bit range; error 6 outside it.
int16_t to_integer(double value);

// 16-bit signed integers and 8-byte reals as stored in board files, low byte first.
int16_t int16_from_bytes(std::string_view bytes);  // fewer than 2 bytes: error 5
std::string int16_to_bytes(int16_t value);
std::string real64_to_bytes(double value);

}  // namespace tndm
