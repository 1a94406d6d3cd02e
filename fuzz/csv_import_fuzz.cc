// The CSV import on any text: the rows keep their order and line numbers, a
// row read cleanly comes back the same through csv_line, and every pair the
// import accepts comes back the same through a CSV listing.
#include <string>
#include <string_view>

#include "manager/command/csv.h"
#include "manager/command/pair_import.h"
#include "manager/command/pair_listing.h"

namespace {

void check_rows(std::string_view text) {
  long last_line = 0;
  for (const tndm::CsvRow& row : tndm::parse_csv(text)) {
    if (row.line <= last_line) __builtin_trap();
    last_line = row.line;
    // A single empty field is written as an empty line, which reads as no row.
    if (!row.problem.empty() || (row.fields.size() == 1 && row.fields[0].empty())) continue;
    // Written as a later line: a byte-order mark counts only at the start.
    const std::vector<tndm::CsvRow> again = tndm::parse_csv("\n" + tndm::csv_line(row.fields));
    if (again.size() != 1 || !again[0].problem.empty() || again[0].fields != row.fields) __builtin_trap();
  }
}

void check_import(std::string_view text) {
  const tndm::ImportRows rows = tndm::read_import_rows(text);
  if (!rows.problems.empty()) {
    if (!rows.pairs.empty()) __builtin_trap();
    return;
  }
  tndm::PairListing listing(tndm::ListFormat::csv);
  std::string csv = listing.start();
  long n = 4;
  for (const tndm::AliasRecord& pair : rows.pairs) csv += listing.pair(n++, pair.to_bytes());
  csv += listing.end();
  const tndm::ImportRows again = tndm::read_import_rows(csv);
  if (!again.problems.empty() || again.pairs.size() != rows.pairs.size()) __builtin_trap();
  for (size_t i = 0; i < rows.pairs.size(); ++i)
    if (again.pairs[i].to_bytes() != rows.pairs[i].to_bytes()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_rows(text);
  check_import(text);
  return 0;
}
