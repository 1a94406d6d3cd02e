/*
 * Writes the pairs of an alias file as a screen table, CSV or JSON. A PairListing gives start()
 * once, pair() for each record and end() once, and the caller joins the pieces. any_ records
 * whether a pair was written, so JSON gets its commas and closing bracket right. CSV and JSON show
 * names through name_as_text and flags through cp437_to_utf8; the table uses as_shown.
 */
#include "manager/command/pair_listing.h"

#include <cstdio>
#include <vector>

#include "common/alias/alias_file.h"
#include "manager/command/csv.h"
#include "manager/model/name_text.h"
#include "platform/charset/cp437.h"

namespace tndm {
namespace {

constexpr std::string_view kTableHeading =
    "Record  First-board name           Second-board name          Lock Allow";

std::string yes_no(bool yes) { return yes ? "Y" : "N"; }

// The bytes as they show on the PC screen, one character each, so that the
// columns line up whatever the names hold.
std::string as_shown(std::string_view bytes) {
  std::string shown;
  // Every byte becomes one glyph, control bytes included, so each name field takes exactly its
  // width on screen.
  for (char byte : bytes) shown += cp437_glyph_utf8(static_cast<unsigned char>(byte));
  return shown;
}

std::string table_row(long n, std::string_view record, bool deleted) {
  char number[16];
  // Right-aligned in six places and followed by two blanks: record 4 gives "     4  ", under the
  // heading's "Record  ".
  std::snprintf(number, sizeof number, "%6ld  ", n);
  // Bytes 50 and 51 hold the lock and allow flags shown under Lock and Allow.
  std::string row = number + as_shown(record.substr(0, kNameLength)) + "  " +
                    as_shown(record.substr(kNameLength, kNameLength)) + "  " + as_shown(record.substr(50, 1)) + "    " +
                    as_shown(record.substr(51, 1));
  if (deleted) row += "     deleted";
  return row + "\n";
}

std::string json_row(long n, std::string_view record, bool deleted) {
  return "  {\"record\": " + std::to_string(n) +
         ", \"first_name\": " + json_string(name_as_text(record.substr(0, kNameLength))) +
         ", \"second_name\": " + json_string(name_as_text(record.substr(kNameLength, kNameLength))) +
         ", \"lock_flag\": " + json_string(cp437_to_utf8(record.substr(50, 1))) +
         ", \"allow_flag\": " + json_string(cp437_to_utf8(record.substr(51, 1))) +
         ", \"deleted\": " + (deleted ? "true" : "false") + "}";
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string PairListing::start() const {
  switch (format_) {
    case ListFormat::table:
      return std::string(kTableHeading) + "\n";
    case ListFormat::csv:
      return csv_line(std::vector<std::string>(kCsvColumns.begin(), kCsvColumns.end()));
    case ListFormat::json:
      return "[";
  }
  return "";
}

std::string PairListing::pair(long n, std::string_view record) {
  // A pair counts as deleted when its first name is all blanks.
  const bool deleted = is_blank(record.substr(0, kNameLength));
  const bool first = !any_;
  any_ = true;
  switch (format_) {
    case ListFormat::table:
      return table_row(n, record, deleted);
    case ListFormat::csv:
      return csv_line({std::to_string(n), name_as_text(record.substr(0, kNameLength)),
                       name_as_text(record.substr(kNameLength, kNameLength)), cp437_to_utf8(record.substr(50, 1)),
                       cp437_to_utf8(record.substr(51, 1)), yes_no(deleted)});
    case ListFormat::json:
      // The first pair follows "[" on a new line and each later pair a comma, so no comma trails
      // the last.
      return (first ? "\n" : ",\n") + json_row(n, record, deleted);
  }
  return "";
}

std::string PairListing::end() const {
  // With no pair the list closes as "[]".
  if (format_ == ListFormat::json) return any_ ? "\n]\n" : "]\n";
  return "";
}

}  // namespace tndm
