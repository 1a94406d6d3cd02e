/*
 * Checks CSV text for import before anything is written. The text is parsed into rows, and the
 * first row must match the column names exactly. check_row turns each later row into an
 * AliasRecord or into one problem text. Any problem discards every pair, so callers get either all
 * the pairs or only the problems.
 */
#include "manager/pair_import.h"

#include "common/text.h"
#include "manager/csv.h"
#include "manager/name_text.h"
#include "manager/pair_listing.h"

namespace tndm {
namespace {

// The order of kCsvColumns; a row's fields are indexed by these values.
enum Column { kRecord, kFirst, kSecond, kLock, kAllow, kDeleted };

bool is_whole_number(std::string_view text) {
  // Digits only, so "-1" and "+3" are refused; empty text has no other character and passes, which
  // lets the record column be empty.
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "Y" or "N" in either case, as the flag's byte; 0 for anything else.
char yes_or_no(std::string_view text) {
  std::string upper = upper_case(text);
  // The result doubles as a truth value: "y" gives 'Y', while "yes" or "" gives 0.
  return upper == "Y" || upper == "N" ? upper[0] : 0;
}

// The pair a row gives, or the row's problem.
std::string check_row(const CsvRow& row, AliasRecord& pair) {
  if (!row.problem.empty()) return row.problem;
  const std::vector<std::string>& f = row.fields;
  if (f.size() != kCsvColumns.size())
    return std::to_string(kCsvColumns.size()) + " columns expected, found " + std::to_string(f.size());
  if (!is_whole_number(f[kRecord])) return "record " + quoted(f[kRecord]) + " is not a record number";
  NameInput first = name_from_text(f[kFirst]);
  if (!first.refusal.empty()) return "first_name " + first.refusal;
  NameInput second = name_from_text(f[kSecond]);
  if (!second.refusal.empty()) return "second_name " + second.refusal;
  // A second name is required even on a deleted row.
  if (second.name.empty()) return "second_name is empty";
  const char lock = yes_or_no(f[kLock]), allow = yes_or_no(f[kAllow]), deleted = yes_or_no(f[kDeleted]);
  if (!lock) return "lock_flag " + quoted(f[kLock]) + " is neither Y nor N";
  if (!allow) return "allow_flag " + quoted(f[kAllow]) + " is neither Y nor N";
  if (!deleted) return "deleted " + quoted(f[kDeleted]) + " is neither Y nor N";
  // A row marked deleted must have an empty first name, and a live row must have one; each problem
  // is reported under this rule.
  if (deleted == 'Y' && !first.name.empty()) return "a deleted pair has an empty first_name";
  if (deleted == 'N' && first.name.empty()) return "first_name is empty";
  // The deleted column itself is not stored; the empty first name is what the pair carries.
  pair = AliasRecord{first.name, second.name, lock, allow};
  return "";
}

}  // namespace

ImportRows read_import_rows(std::string_view csv) {
  ImportRows result;
  std::vector<CsvRow> rows = parse_csv(csv);
  const std::vector<std::string> heading(kCsvColumns.begin(), kCsvColumns.end());
  // The heading is compared field by field, in order and case, so "First_Name" or a swapped column
  // fails the whole import.
  if (rows.empty() || !rows[0].problem.empty() || rows[0].fields != heading) {
    std::string names;
    for (const std::string& column : heading) names += (names.empty() ? "" : ",") + column;
    result.problems.push_back("line " + std::to_string(rows.empty() ? 1 : rows[0].line) +
                              ": the first line must name the columns " + names);
    return result;
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    AliasRecord pair;
    std::string problem = check_row(rows[i], pair);
    if (!problem.empty())
      result.problems.push_back("line " + std::to_string(rows[i].line) + ": " + problem);
    else
      result.pairs.push_back(std::move(pair));
  }
  // One bad row empties the pairs, so no partial import can be written.
  if (!result.problems.empty()) result.pairs.clear();
  return result;
}

}  // namespace tndm
