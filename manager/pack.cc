/*
 * Gives a new alias file its head records, and packs the file by passing rewrite_whole_file a step
 * that copies the surviving records back from the backup.
 */
#include "manager/pack.h"

#include "common/alias_rewrite.h"
#include "common/pack_marker.h"
#include "manager/whole_file_change.h"

namespace tndm {

void init_new_file(ManagerState& state) {
  state.screen.write_line(" Initializing a NEW TNDM.NAM file");
  // Every head record gets the same text, over whatever it held.
  for (long n = 1; n <= kHeadRecords; ++n) state.alias.write_record(n, head_record_text());
}

void pack_file(ManagerState& state) {
  rewrite_whole_file(state, MarkedChange::pack, [&](long backup_count) {
    write_surviving_records(kBackupChannel, backup_count, state.alias);
  });
  // Packing renumbers the records, so record 1 becomes current and is read afresh.
  state.current_record = 1;
  state.reload = true;
}

}  // namespace tndm
