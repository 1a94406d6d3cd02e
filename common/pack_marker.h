// The marker an unfinished pack leaves beside the alias file.
//
// Its name is the alias file's name as found on the disk followed by
// ".PACKING" ("TNDM.NAM.PACKING" beside "TNDM.NAM"). It holds the own name of
// the pack's backup, which lies in the same folder, followed by CR LF
// ("TNDM.BAK", CR, LF).
//
// The pack makes the marker once the backup is complete and on the disk, and
// brings the marker to the disk (its bytes and the folder's entries) before
// it empties the alias file; it removes the marker only after the rewritten
// file is on the disk. So while the marker is there, the alias file may hold
// only part of its pairs, and the backup holds the whole file as it was
// before the pack. A program that opens the alias file and finds the marker
// finishes the pack first (common/pack_repair.h).
//
// `alias_file` is the name as configured (a DOS-style name, see
// platform/dos_path.h). Every failure throws RunError: a drive with no
// directory 76, otherwise the error of the failed call's cause.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

// Whether the marker is there.
bool pack_marker_present(std::string_view alias_file);

// Makes the marker naming `backup_file` (a path beside the alias file; only
// its own name is written) and brings it and the folder's entries, the
// backup's included, to the disk. On a failure, what was made of the marker
// is removed again as far as that is possible, and the failure is thrown.
void make_pack_marker(std::string_view alias_file, std::string_view backup_file);

// The path of the backup that the marker names, beside the alias file; ""
// when the marker holds no whole name (the pack ended while making it, before
// the alias file was touched). No marker: 53.
std::string marked_backup(std::string_view alias_file);

// Removes the marker, when it is there, and brings the folder's entries to
// the disk.
void remove_pack_marker(std::string_view alias_file);

}  // namespace tndm
