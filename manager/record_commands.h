// The commands that change the alias file one pair at a time. A, L, D and E
// change only the current fields or the pending names and set `changed`; the
// loop writes the record back in the same pass. N writes its new pair itself.
#pragma once

#include "manager/manager_state.h"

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
// (manager/taken_names.h; looked for under the append lock, so that no other
// program adds such a pair meanwhile); otherwise appended as append_pair
// appends it.
struct NewPair {
  long record = 0;      // the record written; 0 when refused
  std::string refusal;  // why not: "first_name "ANN" already has a pair (record 5)"
};
NewPair add_new_pair(ManagerState& state, const AliasRecord& pair);

// D: asks " Are sure you wish to Delete this record (Enter=No)? " on row 18;
// "Y", "y" or "Yy" blanks the pair's first name (the pair stays in place,
// deleted, until the next pack); any other answer leaves it.
CommandEnd delete_pair(ManagerState& state);

// E: asks for a new first and a new second name on rows 18 and 19; a name
// typed replaces the old one, Enter alone keeps it.
CommandEnd edit_pair(ManagerState& state);

// N: asks for the two names and the two flags and writes the pair after the
// last record of the file, counting the records afresh under the append lock
// so that no pair another program added meanwhile is overwritten. Enter alone
// at either name ends the command with nothing written. A pair add_new_pair
// refuses is not written: "Not added: " and why stand on row 19 and
// "<Enter> to Continue...? " waits on row 20; then both rows are blanked.
// The record shown stays the current one.
CommandEnd add_pair(ManagerState& state);

}  // namespace tndm
