// The safe way to change the alias file as a whole, which the pack and the
// import take: the backup beside the file, the marker, the exclusive hold,
// and the signals held back, so that the change finishes or is finished (or
// undone) by the next program that opens the file (common/alias/pack_marker.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/alias/pack_marker.h"
#include "common/runtime/run_error.h"
#include "common/alias/alias_file.h"

namespace tndm {

// Refused with 52 (the detail says why) when the alias file would be its
// own backup; nothing is written.
void refuse_own_backup(const std::string& alias_file);

// The refusal of a file that another program has open: 70, with the detail
// "TNDM.NAM is in use by another program".
RunError in_use_by_another_program(const std::string& alias_file);

// A whole-file change works on `alias`, open on its channel, whose name as
// the configuration gives it is `path`; the backup is made on
// `backup_channel`.

// Rewrites the alias file: takes the append lock and then the file from every
// other program, copies every record to the backup (emptied first, on the
// disk before the file is touched), makes the marker for `change` (pack or
// restore), empties the file and lets `write_back` write the new records
// through `alias`, with the backup open on `backup_channel` holding
// `backup_count` records; then brings the file to the disk, removes the
// marker and lets the other programs in again. SIGINT, SIGHUP and SIGTERM
// wait until it is done.
//
// Failures (RunError, reported by the error exit): an alias file that is its
// own backup: 52, nothing written. Refused with 70 while another program of
// the suite has the file open; then nothing is written, no backup made, and
// the alias file is open again as before. Until the marker is made, the alias
// file is untouched and no marker is left. From the marker on, a failure
// leaves the marker, and the next program that opens the file finishes the
// change as the marker says.
void rewrite_whole_file(AliasFile& alias, const std::string& path, int backup_channel, MarkedChange change,
                        const std::function<void(long backup_count)>& write_back);

// Appends `records` (52 bytes each) after the last record of the file, all
// or none: under the append lock and with the file taken from every other
// program (refused as rewrite_whole_file refuses), once `refusals` (given
// the number of the last record on the disk) finds nothing to refuse, it
// copies the file to the backup, makes a restoring marker, appends, brings
// the file to the disk and removes the marker. A failure on the way cuts the file back to its
// length before and removes the marker; should that fail too, the marker
// stays and the next program puts the file back from the backup. A kill
// leaves the marker in the same way. SIGINT, SIGHUP and SIGTERM wait until
// it is done. Returns what `refusals` found (nothing is written then), or
// nothing.
std::vector<std::string> append_wholly(AliasFile& alias, const std::string& path, int backup_channel,
                                       const std::vector<std::string>& records,
                                       const std::function<std::vector<std::string>(long last)>& refusals);

}  // namespace tndm
