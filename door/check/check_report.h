// What `tndm --check` tells the sysop: a few lines about the file, one line
// for each configuration item, the findings with their line numbers, and the
// verdict on whether the door would run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tndm {

// A configuration value with its blanks made visible: between double quotes,
// so that a leading or trailing blank shows, with what would not show written
// out (readable()).
std::string visible(std::string_view value);

// The text with what would not show written out: a tab as <TAB>, another
// control byte as <0xNN>, the UTF-8 byte-order mark as <byte-order mark>.
std::string readable(std::string_view text);

// Whether the text holds anything readable() writes out.
bool holds_unseen(std::string_view text);

class CheckReport {
 public:
  // A line of its own above the items.
  void note(std::string text);
  // The item's line: its number, meaning, value (as visible()), the programs
  // that use it and what the door makes of it.
  void item(int number, std::string_view value, std::string_view verdict);
  // An item the reader did not get to.
  void item_not_read(int number);
  // Something that is probably a mistake; the door still runs.
  void warn(int line, std::string text);
  // Something that makes the door end with an error. Line 0: the file itself.
  void fail(int line, std::string text);

  bool door_would_fail() const { return !failures_.empty(); }

  // Writes the report to the console: notes, items, the findings in line
  // order, the verdict. Returns the exit code: 1 when the door would fail,
  // 0 otherwise.
  int print() const;

 private:
  struct Finding {
    int line;
    std::string text;
  };
  std::vector<std::string> notes_;
  std::vector<std::string> items_;
  std::vector<Finding> warnings_;
  std::vector<Finding> failures_;
};

}  // namespace tndm
