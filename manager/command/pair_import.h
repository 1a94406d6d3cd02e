// The rows of a CSV file for import, checked before anything is written.
// The columns are those of a CSV listing (manager/command/pair_listing.h), and its
// first line must name them. Each row becomes a pair as the add command
// stores it: names upper-cased, at most 25 characters, no control
// characters; the flags "Y" or "N" in either case. The record column only
// says where the pair stood (it may be empty); imported pairs go after the
// last record, in the order of the file. A row marked deleted ("Y") has an
// empty first name and becomes a deleted pair, so that a listing imported
// into a new file gives the same records.
//
// The file is read in parts, so that a file of any size takes little
// memory: at most one row's text (kLongestRow bytes) and the pairs, of which
// there are at most as many as an alias file can hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/alias/alias_file.h"

namespace tndm {

// An alias file holds at most this many records, the head records included.
inline constexpr long kMostAliasRecords = 32767;
// A row of more bytes is no row of a listing.
inline constexpr size_t kLongestRow = 64 * 1024;
// Reading stops after this many bad rows.
inline constexpr size_t kMostProblems = 100;

struct ImportRows {
  std::vector<AliasRecord> pairs;     // every row, in order, when no problem was found
  std::vector<long> lines;            // the line each pair's row begins on
  std::vector<std::string> problems;  // "line 7: lock_flag "X" is neither Y nor N", one per bad row
};

// Takes the text of a CSV file part by part and checks each row as soon as
// it is whole. Reading can stop early: at a bad first line, at a row longer
// than kLongestRow, at more than `most_rows` rows, or after kMostProblems
// bad rows; the last problem then says so.
class ImportReader {
 public:
  explicit ImportReader(long most_rows) : most_rows_(most_rows) {}
  // The next part of the text; false once reading may stop.
  bool take(std::string_view part);
  // After the last part: the rows, `pairs` empty whenever `problems` is not.
  ImportRows finish();

 private:
  void check_rows(std::string_view text);
  void stop(std::string problem);

  long most_rows_;
  std::string pending_;       // the text of rows not yet whole
  size_t scanned_ = 0;        // how much of pending_ was looked at for row ends
  bool in_quotes_ = false;    // at scanned_
  long next_line_ = 1;        // the line pending_ begins on
  bool heading_seen_ = false;
  long rows_ = 0;
  bool stopped_ = false;
  ImportRows result_;
};

// Checks every row of `csv` (a whole text) with no bound on the rows.
ImportRows read_import_rows(std::string_view csv);

// Reads and checks the CSV file `path` on `channel` (byte reads in blocks,
// closed again), with at most `most_rows` rows. A missing file: 53, nothing
// created; other failures of the open and the reads as open_file and
// read_bytes give them.
ImportRows read_import_file(const std::string& path, int channel, long most_rows);

}  // namespace tndm
