// The changes to the alias file one pair at a time that the screen's commands
// (manager/screen/record_commands.h) and the command line make. The flag
// changes and the delete change only the current fields or the pending names
// and set `changed`; the loop writes the record back in the same pass. The
// append of a new pair writes it itself.
#pragma once

#include <string>

#include "manager/model/manager_state.h"

namespace tndm {

// A: "N" becomes "Y"; "Y" and any other byte become "N".
void toggle_allow(ManagerState& state);
// L: the same on the lock flag.
void toggle_lock(ManagerState& state);

// The allow or lock flag of the current pair becomes "Y" (true) or "N";
// `changed` is set when that differs from what the flag held.
void set_allow(ManagerState& state, bool allowed);
void set_lock(ManagerState& state, bool locked);

// The change a confirmed D makes: the current pair's first name becomes 25
// blanks at the write that follows; its place, second name and flags stay.
void mark_deleted(ManagerState& state);

// The write of N: `pair` goes after the last record of the file, its place
// counted afresh under the append lock so that no pair another program added
// meanwhile is overwritten; record_count follows. Returns the record number
// written. A name over 25 bytes fails with 5 and writes nothing.
long append_pair(ManagerState& state, const AliasRecord& pair);

// A new pair, added by N or the add command: refused when a name begins with
// a blank, or when its first or second name already has a live pair
// (manager/model/taken_names.h; looked for under the append lock, so that no other
// program adds such a pair meanwhile); otherwise appended as append_pair
// appends it.
struct NewPair {
  long record = 0;      // the record written; 0 when refused
  std::string refusal;  // why not: "first_name "ANN" already has a pair (record 5)"
};
NewPair add_new_pair(ManagerState& state, const AliasRecord& pair);

}  // namespace tndm
