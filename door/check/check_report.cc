/*
 * Collects notes, item lines, warnings and failures as the checks add them, and writes nothing
 * until print. print fixes the order of output: notes, then items, then findings sorted by line
 * with failures ahead of warnings on the same line, then a verdict from the lowest-numbered
 * failure. readable and visible render values so that blanks and control bytes show.
 */
#include "door/check/check_report.h"

#include <algorithm>
#include <cstdio>

#include "door/check/config_items.h"
#include "platform/screen/console.h"

namespace tndm {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only pads and never cuts, so an overlong value shifts the later columns instead of being
// truncated.
std::string padded(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string item_line(int number, std::string_view value_shown, std::string_view verdict) {
  const ItemInfo& info = item_info(number);
  char label[8];
  // "%2d " right-aligns 1 to 23 within the 8-byte label.
  std::snprintf(label, sizeof label, "%2d ", number);
  // Columns keep short values in line; a long one just pushes the rest along.
  std::string line = std::string(label) + padded(info.meaning, 21) + " " + padded(value_shown, 24) + " " +
                     padded(std::string("[") + info.used_by + "]", 16) + " " + std::string(verdict);
  // An empty verdict would leave trailing padding, which is trimmed; the label keeps the line from
  // becoming empty.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

std::string readable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The three-byte mark is matched before any single byte, and i skips its last two bytes; the
    // loop's ++i skips the first.
    if (text.substr(i, kByteOrderMark.size()) == kByteOrderMark) {
      out += "<byte-order mark>";
      i += kByteOrderMark.size() - 1;
    } else if (byte == '\t') {
      out += "<TAB>";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "<0x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      out += '>';
    } else {
      out += text[i];
    }
  }
  return out;
}

bool holds_unseen(std::string_view text) { return readable(text) != text; }

std::string visible(std::string_view value) { return "\"" + readable(value) + "\""; }

void CheckReport::note(std::string text) { notes_.push_back(std::move(text)); }

void CheckReport::item(int number, std::string_view value, std::string_view verdict) {
  items_.push_back(item_line(number, visible(value), verdict));
}

void CheckReport::item_not_read(int number) { items_.push_back(item_line(number, "(no line)", "")); }

void CheckReport::warn(int line, std::string text) { warnings_.push_back({line, std::move(text)}); }

void CheckReport::fail(int line, std::string text) { failures_.push_back({line, std::move(text)}); }

int CheckReport::print() const {
  struct Shown {
    int line;
    bool fails;
    const std::string* text;
  };
  std::vector<Shown> findings;
  for (const Finding& f : failures_) findings.push_back({f.line, true, &f.text});
  for (const Finding& f : warnings_) findings.push_back({f.line, false, &f.text});
  std::stable_sort(findings.begin(), findings.end(), [](const Shown& a, const Shown& b) { return a.line < b.line; });

  auto where = [](int line) { return line > 0 ? "line " + std::to_string(line) + ": " : std::string(); };
  for (const std::string& line : notes_) console().write_line(line);
  for (const std::string& line : items_) console().write_line(line);
  for (const Shown& f : findings) console().write_line((f.fails ? "fails: " : "warning: ") + where(f.line) + *f.text);
  if (failures_.empty()) {
    console().write_line("Result: the door would run.");
    return 0;
  }
  // On a tie, min_element returns the earliest failure added for that line.
  const Finding& first = *std::min_element(failures_.begin(), failures_.end(),
                                           [](const Finding& a, const Finding& b) { return a.line < b.line; });
  console().write_line("Result: the door would fail: " + where(first.line) + first.text);
  return 1;
}

}  // namespace tndm
