// The two whole-file operations of the manager: giving a new alias file its
// three head records, and the pack (command P), which copies the alias file
// to a backup beside it and rewrites it without its deleted pairs.
#pragma once

#include <string>
#include <string_view>

#include "common/pack_marker.h"
#include "manager/manager_state.h"

namespace tndm {

// At start-up, for a file of fewer than 3 records: writes " Initializing a
// NEW TNDM.NAM file" and a new line at the cursor, writes the head record
// text as records 1, 2 and 3 over whatever they held, and counts 3 records.
void init_new_file(ManagerState& state);

// P: the pack, made as manager/whole_file_change.h makes a whole-file
// change: takes the file from every other program, copies every record to
// the backup (backup_name, common/pack_marker.h), empties the file and writes
// back, in order and numbered from 1, records 1 to 3 in their places
// whatever they hold and every pair that survives the pack
// (common/alias_rewrite.h: deleted pairs go). Record 1 becomes current,
// `reload` is set.
//
// Records another program appended since start-up are copied and kept too:
// the count is taken from the file's length under the append lock, held from
// the copy to the end of the rewrite, so a recorder's append waits for the
// pack instead of being lost.
//
// Failures as rewrite_whole_file gives them: an alias file whose name ends
// in .BAK is refused (52) before anything is written; while another program
// has the file open the pack is refused (70, "... is in use by another
// program") with no backup made and the alias file open again as before.
void pack_file(ManagerState& state);

}  // namespace tndm
