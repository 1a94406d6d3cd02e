/*
 * Turns checked import rows into a change of the alias file. append_rows passes refused_rows to
 * append_wholly as a check run against the record count found there. replace_pairs rewrites the
 * whole file through rewrite_whole_file and keeps the head records.
 */
#include "manager/command/import_change.h"

#include "manager/model/taken_names.h"
#include "common/alias/whole_file_change.h"

namespace tndm {

std::vector<std::string> refused_rows(const ImportRows& rows, AliasFile& alias, long last) {
  std::vector<std::string> refused;
  // The count check comes first and does not stop the name checks, so one call reports both kinds.
  if (last + static_cast<long>(rows.pairs.size()) > kMostAliasRecords)
    refused.push_back("holds " + std::to_string(rows.pairs.size()) + " rows; with the " + std::to_string(last) +
                      " records there, more than the " + std::to_string(kMostAliasRecords) +
                      " an alias file can take");
  TakenNames taken(alias, last);
  for (size_t i = 0; i < rows.pairs.size(); ++i) {
    const std::string line = "line " + std::to_string(rows.lines[i]);
    if (std::string clash = taken.clash(rows.pairs[i]); !clash.empty()) refused.push_back(line + ": " + clash);
    // Every row is taken, even a refused one, so a later row with the same name is refused against
    // this line.
    taken.take(rows.pairs[i], line);
  }
  return refused;
}

std::vector<std::string> append_rows(ManagerState& state, const ImportRows& rows) {
  std::vector<std::string> records;
  for (const AliasRecord& pair : rows.pairs) records.push_back(pair.to_bytes());
  return append_wholly(state.alias, state.configuration.alias_file, kBackupChannel, records,
                       [&](long last) { return refused_rows(rows, state.alias, last); });
}

void replace_pairs(ManagerState& state, const ImportRows& rows) {
  const std::string& path = state.configuration.alias_file;
  rewrite_whole_file(state.alias, path, kBackupChannel, MarkedChange::restore, [&](long backup_count) {
    for (long n = 1; n <= kHeadRecords; ++n)
      state.alias.write_record(
          n, n <= backup_count ? std::string(fetch_record_view(kBackupChannel, n)) : head_record_text());
    // Writing at record_count()+1 puts each pair after the last one written, keeping the rows'
    // order.
    for (const AliasRecord& pair : rows.pairs) state.alias.write_record(state.alias.record_count() + 1, pair.to_bytes());
  });
}

}  // namespace tndm
