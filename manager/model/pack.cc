/*
 * Writes the head records into a new file and runs the pack. After the pack, record 1 is current
 * and reload is set.
 */
#include "manager/model/pack.h"

#include "common/alias/pack.h"

namespace tndm {

void init_new_file(ManagerState& state) {
  for (long n = 1; n <= kHeadRecords; ++n) state.alias.write_record(n, head_record_text());
}

void pack_file(ManagerState& state) {
  pack_alias_file(state.alias, state.configuration.alias_file, kBackupChannel);
  state.current_record = 1;
  state.reload = true;
}

}  // namespace tndm
