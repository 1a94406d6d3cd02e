#include "common/alias/pack.h"

#include "common/alias/alias_rewrite.h"
#include "common/alias/pack_marker.h"
#include "common/alias/whole_file_change.h"

namespace tndm {

// Packs through the shared whole-file change, marked as a pack; its rewrite step writes back the
// backup's head records and surviving pairs.
void pack_alias_file(AliasFile& alias, const std::string& path, int backup_channel) {
  rewrite_whole_file(alias, path, backup_channel, MarkedChange::pack, [&](long backup_count) {
    write_surviving_records(backup_channel, backup_count, alias);
  });
}

}  // namespace tndm
