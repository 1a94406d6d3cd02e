// The pack: the alias file rewritten without its deleted pairs, made as
// common/alias/whole_file_change.h makes a whole-file change, so that a pack
// stopped part-way is finished by the next program that opens the file
// (common/alias/pack_repair.h).
#pragma once

#include <string>

#include "common/alias/alias_file.h"

namespace tndm {

// Takes the file from every other program, copies every record to the backup
// (backup_name, common/alias/pack_marker.h) on `backup_channel`, empties the
// file and writes back through `alias`, in order and numbered from 1,
// records 1 to 3 in their places whatever they hold and every pair that
// survives the pack (common/alias/alias_rewrite.h: deleted pairs go).
// `alias` is open on its channel and named `path` as the configuration gives
// it; it is open again when the pack returns.
//
// Records another program appended since the file was opened are copied and
// kept too: the count is taken from the file's length under the append lock,
// held from the copy to the end of the rewrite, so a recorder's append waits
// for the pack instead of being lost.
//
// Failures as rewrite_whole_file gives them: an alias file whose name ends
// in .BAK is refused (52) before anything is written; while another program
// has the file open the pack is refused (70, "... is in use by another
// program") with no backup made and the alias file open again as before.
void pack_alias_file(AliasFile& alias, const std::string& path, int backup_channel);

}  // namespace tndm
