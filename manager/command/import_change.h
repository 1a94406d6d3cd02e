// What an import does to the alias file, once its CSV rows are read and
// checked (manager/command/pair_import.h): all the rows or none, made as safely as
// the pack (common/alias/whole_file_change.h).
#pragma once

#include <string>
#include <vector>

#include "manager/command/pair_import.h"
#include "manager/model/manager_state.h"

namespace tndm {

// The rows an import refuses, one line each ("line 7: first_name "ANN"
// already has a pair (record 5)"): a row whose first or second name a live
// pair of records 4 to `last` of `alias` has, or an earlier row has; and,
// first, all of them when with the `last` records there they are more than
// an alias file takes. With `last` below 4 only the rows are compared.
std::vector<std::string> refused_rows(const ImportRows& rows, AliasFile& alias, long last);

// Appends the rows' pairs after the last record, unless refused_rows refuses
// any (then they are returned and nothing is written). Failures as
// append_wholly gives them.
std::vector<std::string> append_rows(ManagerState& state, const ImportRows& rows);

// Replaces every pair by the rows' pairs, in their order, after records 1 to
// 3, which stay as they are (head records are written where the file lacks
// them). Failures as rewrite_whole_file gives them; a stopped replacement is
// undone by the next program that opens the file.
void replace_pairs(ManagerState& state, const ImportRows& rows);

}  // namespace tndm
