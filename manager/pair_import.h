// The rows of a CSV file for import, checked before anything is written.
// The columns are those of a CSV listing (manager/pair_listing.h), and its
// first line must name them. Each row becomes a pair as the add command
// stores it: names upper-cased, at most 25 characters, no control
// characters; the flags "Y" or "N" in either case. The record column only
// says where the pair stood (it may be empty); imported pairs go after the
// last record, in the order of the file. A row marked deleted ("Y") has an
// empty first name and becomes a deleted pair, so that a listing imported
// into a new file gives the same records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/alias_file.h"

namespace tndm {

struct ImportRows {
  std::vector<AliasRecord> pairs;     // every row, in order, when no problem was found
  std::vector<std::string> problems;  // "line 7: lock_flag "X" is neither Y nor N", one per bad row
};

// Checks every row of `csv`; `pairs` is empty whenever `problems` is not.
ImportRows read_import_rows(std::string_view csv);

}  // namespace tndm
