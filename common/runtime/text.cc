/*
 * Text and number operations on byte strings with 1-based positions. Out-of-range arguments throw
 * error 5 through illegal(), and to_integer throws error 6. number_value parses the leading number
 * of a text, and round_half_even and to_integer bring it into the 16-bit range. The byte helpers
 * store integers and reals low byte first, independent of the host's byte order.
 */
#include "common/runtime/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/runtime/run_error.h"

namespace tndm {
namespace {

[[noreturn]] void illegal() { throw RunError(error::illegal_function_call); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string substring(std::string_view text, long start, long count) {
  if (start < 1 || count < 0) illegal();
  // A start past the end is not an error. string_view::substr cuts a count that runs past the end,
  // so substring("HELLO", 2, 3) gives "ELL" and substring("HELLO", 4, 9) gives "LO".
  if (start > static_cast<long>(text.size())) return {};
  return std::string(text.substr(start - 1, count));
}

void overwrite_text(std::string& target, long start, long count, std::string_view source) {
  if (start < 1 || count < 0 || start > static_cast<long>(target.size())) illegal();
  // For example, target "ABCDE", start 4, count 5 and source "XYZ" give n = min(5, 3, 2) = 2, and
  // the target becomes "ABCXY".
  size_t n = std::min({static_cast<size_t>(count), source.size(), target.size() - (start - 1)});
  target.replace(start - 1, n, source.substr(0, n));
}

long find_text(std::string_view text, std::string_view pattern, long start) {
  if (start < 1) illegal();
  // An empty text gives 0 even for an empty pattern, whereas a non-empty text with an empty
  // pattern gives `start` itself.
  if (text.empty()) return 0;
  if (start > static_cast<long>(text.size())) return 0;
  if (pattern.empty()) return start;
  size_t at = text.find(pattern, start - 1);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string blanks(long n) {
  if (n < 0 || n > kMaxTextLength) illegal();
  return std::string(n, ' ');
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

int compare_text(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  // memcmp compares bytes as unsigned char, which gives the unsigned ordering. Only when the
  // common prefix is equal does the length decide.
  if (int order = std::memcmp(a.data(), b.data(), n)) return order;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string join_texts(std::initializer_list<std::string_view> parts) {
  std::string result;
  for (auto part : parts) result += part;
  // The limit is checked on the joined result, so the parts can individually be any length.
  if (result.size() > kMaxTextLength) illegal();
  return result;
}

std::string pad_right(std::string_view text, size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string number_text(long value) {
  // The sign's place: blank for a number that is not negative.
  std::string text = value < 0 ? "" : " ";
  // std::to_string supplies the "-" for a negative value, which is why the sign place is left
  // empty for one.
  text += std::to_string(value);
  return text;
}

std::string number_as_written(long value) { return number_text(value) + " "; }

double number_value(std::string_view text) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  };
  auto peek = [&]() -> char {
    // Each peek skips blanks first, so blanks inside a decimal number are ignored: " 1 2.5" reads
    // as 12.5.
    skip_blanks();
    return i < text.size() ? text[i] : '\0';
  };

  if (peek() == '&') {
    ++i;
    int base = 8;
    // The letter after "&" is read directly, without skipping blanks, and the hex and octal digits
    // below are not blank-skipped either.
    if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
      base = 16;
      ++i;
    } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
      ++i;
    }
    double value = 0;
    for (; i < text.size(); ++i) {
      char c = text[i];
      // 99 stands for any non-digit, and it always stops the loop. For example "&H1F" gives 31,
      // "&17" is octal 15, and "&O8" stops at once with 0.
      int digit = is_digit(c) ? c - '0'
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                           : 99;
      if (digit >= base) break;
      value = value * base + digit;
    }
    return value;
  }

  std::string number;
  if (char c = peek(); c == '+' || c == '-') {
    number += c;
    ++i;
  }
  bool digits = false, point = false;
  // Only the first decimal point is taken, so "1.2.3" reads as 1.2.
  for (char c = peek(); is_digit(c) || (c == '.' && !point); c = peek()) {
    if (c == '.') point = true; else digits = true;
    number += c;
    ++i;
  }
  // A sign or a point without digits, such as "-" or ".", gives 0.
  if (!digits) return 0;
  if (char c = peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    size_t mark = i;
    // Both E and D become "e" for strtod, so "1.5D2" gives 150.
    std::string exponent = "e";
    ++i;
    if (char s = peek(); s == '+' || s == '-') {
      exponent += s;
      ++i;
    }
    bool exponent_digits = false;
    for (char d = peek(); is_digit(d); d = peek()) {
      exponent += d;
      exponent_digits = true;
      ++i;
    }
    // An exponent letter without digits is dropped: "7E" and "7E+" read as 7.
    if (exponent_digits) number += exponent; else i = mark;
  }
  return std::strtod(number.c_str(), nullptr);
}

// std::nearbyint rounds to even only in the default rounding mode, giving 2.5 → 2 and 3.5 → 4.
double round_half_even(double value) { return std::nearbyint(value); }

int16_t to_integer(double value) {
  double rounded = round_half_even(value);
  // The negated range test also rejects NaN. Rounding happens before the test, so 32767.5 rounds
  // to 32768 and is error 6, while -32768.4 is allowed.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw RunError(error::overflow);
  return static_cast<int16_t>(rounded);
}

int16_t int16_from_bytes(std::string_view bytes) {
  if (bytes.size() < 2) illegal();
  auto low = static_cast<unsigned char>(bytes[0]);
  auto high = static_cast<unsigned char>(bytes[1]);
  // For example, bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1.
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

std::string int16_to_bytes(int16_t value) {
  auto bits = static_cast<uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::string real64_to_bytes(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes(8, '\0');
  // The shifts take bytes from the bit pattern, so the order is low byte first on any host.
  for (int k = 0; k < 8; ++k) bytes[k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
  return bytes;
}

}  // namespace tndm
