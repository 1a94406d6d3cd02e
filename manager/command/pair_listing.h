// The pairs of the alias file as a listing: a table for the sysop, CSV for
// spreadsheets and for import, JSON for scripts. Each pair gives its record
// number, both names (UTF-8 text, see manager/model/name_text.h, without the
// padding), the lock and allow flags as stored, and whether it is deleted.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tndm {

enum class ListFormat { table, csv, json };

// The CSV columns, in order; the first line of a CSV listing names them.
inline constexpr std::array<std::string_view, 6> kCsvColumns = {"record",    "first_name", "second_name",
                                                                "lock_flag", "allow_flag", "deleted"};

// Built line by line: the caller gives the records in order and joins what
// start(), pair() and end() return.
//
//   table:  Record  First-board name           Second-board name          Lock Allow
//                4  JOHN SMITH                 JSMITH                     N    Y
//                5                             GONE                       N    Y     deleted
//   csv:    record,first_name,second_name,lock_flag,allow_flag,deleted
//           4,JOHN SMITH,JSMITH,N,Y,N
//   json:   [
//             {"record": 4, "first_name": "JOHN SMITH", "second_name": "JSMITH",
//              "lock_flag": "N", "allow_flag": "Y", "deleted": false}   (one line)
//           ]
//
// In JSON, control characters are written as \u00XX escapes; in the table
// every byte shows as its character on the PC screen.
class PairListing {
 public:
  explicit PairListing(ListFormat format) : format_(format) {}
  std::string start() const;
  // Record `n`, its 52 bytes as stored.
  std::string pair(long n, std::string_view record);
  std::string end() const;

 private:
  ListFormat format_;
  bool any_ = false;
};

// `text` as a JSON string, quotes included.
std::string json_string(std::string_view text);

}  // namespace tndm
