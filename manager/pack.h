// The two whole-file operations of the manager: giving a new alias file its
// three head records, and the pack (command P), which copies the alias file
// to a backup beside it and rewrites it without its deleted pairs.
#pragma once

#include <string>
#include <string_view>

#include "manager/manager_state.h"

namespace tndm {

// At start-up, for a file of fewer than 3 records: writes " Initializing a
// NEW TNDM.NAM file" and a new line at the cursor, writes the head record
// text as records 1, 2 and 3 over whatever they held, and counts 3 records.
void init_new_file(ManagerState& state);

// The backup's name, beside the alias file: the path up to and including the
// first "." of the file's own name (its last component) followed by "BAK", or
// the whole path followed by ".BAK" when the file's own name has none
// ("C:\PCB.DIR\ALIAS.NAM" gives "C:\PCB.DIR\ALIAS.BAK", "ALIASES" gives
// "ALIASES.BAK"). Slashes and backslashes both end a folder's name; blanks at
// the end of `alias_file` are dropped first ("ALIASES " gives "ALIASES.BAK").
std::string backup_name(std::string_view alias_file);

// P: copies every record of the alias file to the backup file (emptied first,
// flushed to disk before the alias file is touched), empties the alias file
// and writes back, in order and numbered from 1, every record that survives
// the pack (common/alias_rewrite.h: deleted pairs go, the head records stay),
// and flushes it to disk. Record 1 becomes current, `reload` is set.
//
// Records another program appended since start-up are copied and kept too:
// the count is taken from the file's length under the append lock, held from
// the copy to the end of the rewrite, so a recorder's append waits for the
// pack instead of being lost. No other program sees the file from its
// emptying until every surviving record is written back.
//
// The pack finishes or is finished: SIGINT, SIGHUP and SIGTERM wait until it
// is done, and from before the emptying until the rewritten file is on disk
// its marker lies beside the alias file (common/pack_marker.h), so that the
// next program that opens the file finishes a pack that a kill or a power
// loss stopped.
//
// Failures (RunError, reported by the error exit): while the backup is made
// the alias file is untouched. Taking the alias file from other programs is
// refused with 70 while another program of the suite has it open; then the
// alias file is untouched and open again as before, the backup complete, and
// no marker made. A failure from the marker on leaves the marker, unless the
// alias file was not touched yet, and the next program that opens the file
// finishes the pack.
void pack_file(ManagerState& state);

}  // namespace tndm
