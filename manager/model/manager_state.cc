/*
 * Moves the current record between the model and the open alias file; write_current merges the
 * pending names into a copy of the fields before writing.
 */
#include "manager/model/manager_state.h"

namespace tndm {

void read_current(ManagerState& state) { state.current = state.alias.read_record(state.current_record); }

void write_current(ManagerState& state) {
  AliasRecord record = state.current;
  if (!state.pending_first_name.empty()) record.first_name = state.pending_first_name;
  if (!state.pending_second_name.empty()) record.second_name = state.pending_second_name;
  // When to_bytes fails, nothing after it runs, so the file, the fields, changed and the pending
  // names all stay as they were.
  std::string bytes = record.to_bytes();  // blank-fills; over 25 bytes: 5
  state.alias.write_record(state.current_record, bytes);
  state.current = AliasRecord::from_bytes(bytes);
  state.changed = false;
  state.pending_first_name.clear();
  state.pending_second_name.clear();
}

}  // namespace tndm
