// The questions of the commands that change the alias file one pair at a
// time on the manager's screen: D, E and N ask, then change the model
// (manager/model/pair_changes.h). D and E change only the current fields or
// the pending names and set `changed`; the loop writes the record back in the
// same pass. N writes its new pair itself.
#pragma once

#include "manager/screen/screen_state.h"

namespace tndm {

// D: asks " Are sure you wish to Delete this record (Enter=No)? " on row 18;
// "Y", "y" or "Yy" blanks the pair's first name (the pair stays in place,
// deleted, until the next pack); any other answer leaves it.
CommandEnd delete_pair(ScreenState& state);

// E: asks for a new first and a new second name on rows 18 and 19; a name
// typed replaces the old one, Enter alone keeps it.
CommandEnd edit_pair(ScreenState& state);

// N: asks for the two names and the two flags and writes the pair after the
// last record of the file, counting the records afresh under the append lock
// so that no pair another program added meanwhile is overwritten. Enter alone
// at either name ends the command with nothing written. A pair add_new_pair
// refuses is not written: "Not added: " and why stand on row 19 and
// "<Enter> to Continue...? " waits on row 20; then both rows are blanked.
// The record shown stays the current one.
CommandEnd add_pair(ScreenState& state);

}  // namespace tndm
