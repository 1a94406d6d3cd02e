// The backup beside the alias file, and the marker an unfinished whole-file
// change of the alias file (a pack, an import) leaves beside it.
//
// The marker's name is the alias file's name as found on the disk followed
// by ".PACKING" ("TNDM.NAM.PACKING" beside "TNDM.NAM"). It holds the own name
// of the backup followed by CR LF ("TNDM.BAK", CR, LF) when the next program
// is to finish a pack from the backup, or "RESTORE ", that name, CR LF when
// it is to put the file back as the backup holds it (an import stopped
// part-way).
//
// The change makes the marker once the backup is complete and on the disk,
// and brings the marker to the disk (its bytes and the folder's entries)
// before it touches the alias file; it removes the marker only after the
// changed file is on the disk. So while the marker is there, the alias file
// may hold only part of its records, and the backup holds the whole file as
// it was before. A program that opens the alias file and finds the marker
// finishes the change first (common/alias/pack_repair.h).
//
// What the marker holds is never used as a name: the backup's name is always
// derived from the alias file's (backup_name), and the marker only confirms
// it. A marker that names anything else is refused, and nothing is rewritten.
//
// `alias_file` is the name as configured (a DOS-style name, see
// platform/files/dos_path.h). Every failure throws RunError: a drive with no
// directory 76, otherwise the error of the failed call's cause.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

// The backup's name, beside the alias file: the path up to and including the
// first "." of the file's own name (its last component) followed by "BAK", or
// the whole path followed by ".BAK" when the file's own name has none
// ("C:\PCB.DIR\ALIAS.NAM" gives "C:\PCB.DIR\ALIAS.BAK", "ALIASES" gives
// "ALIASES.BAK"). Slashes and backslashes both end a folder's name; blanks at
// the end of `alias_file` are dropped first ("ALIASES " gives "ALIASES.BAK").
std::string backup_name(std::string_view alias_file);

// Whether the alias file would be its own backup: its own name's first "."
// is followed by "BAK" in any letter case and nothing else ("ALIASES.BAK",
// "tndm.bak"). No whole-file change can be made safely on such a file.
bool is_own_backup(std::string_view alias_file);

// What the next program is to do with the backup.
enum class MarkedChange {
  none,     // no marker
  unmade,   // the marker holds part of its text: the change ended while
            // making it, before the alias file was touched
  pack,     // finish the pack: write back what the pack keeps
  restore,  // put the file back: write back every record of the backup
};

// Whether the marker is there (also when it is no file).
bool pack_marker_present(std::string_view alias_file);

// Makes the marker for `change` (pack or restore) and brings it and the
// folder's entries, the backup's included, to the disk. A marker path that
// is no file (platform/files/file_type.h) is refused with 75 and nothing waits on
// it. On a failure, what was made of the marker is removed again as far as
// that is possible, and the failure is thrown.
void make_pack_marker(std::string_view alias_file, MarkedChange change);

// What the marker asks for; the backup is backup_name(alias_file). The
// marker is read with a bound and refused with 75 when it is no file, when
// it holds anything but (a beginning of) one of its two texts for this
// alias file, or when the alias file is its own backup; the failure's detail
// names the marker's path and what is wrong.
MarkedChange read_pack_marker(std::string_view alias_file);

// Removes the marker, when it is there, and brings the folder's entries to
// the disk.
void remove_pack_marker(std::string_view alias_file);

}  // namespace tndm
