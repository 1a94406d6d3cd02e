// The two whole-file operations of the manager: giving a new alias file its
// three head records, and the pack (command P).
#pragma once

#include <string>
#include <string_view>

#include "common/alias/pack_marker.h"
#include "manager/model/manager_state.h"

namespace tndm {

// At start-up, for a file of fewer than 3 records: writes the head record
// text as records 1, 2 and 3 over whatever they held, and counts 3 records.
void init_new_file(ManagerState& state);

// P: the pack (common/alias/pack.h) of the alias file the manager has open,
// its backup made on kBackupChannel. Record 1 becomes current, `reload` is
// set. Failures as pack_alias_file gives them.
void pack_file(ManagerState& state);

}  // namespace tndm
