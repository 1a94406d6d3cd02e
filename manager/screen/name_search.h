// S and F on the manager's screen: the name asked for, the pair looked up
// (manager/model/navigation.h), and what is shown when none is found.
#pragma once

#include "manager/screen/screen_state.h"

namespace tndm {

// S and F: ask for a name at (18, 39) or (18, 37), upper-case it, and look
// for the first record, from record 1 on (head records included), whose
// whole 25-byte first (S) or second (F) name equals it blank-filled. Found:
// that record becomes current and `reload` is set. Not found: the name and
// " not found" stand on row 19 and "<Enter> to Continue...? " waits on row
// 20; then rows 19 and 20 are blanked and the record shown stays current.
CommandEnd search_first_name(ScreenState& state);
CommandEnd search_second_name(ScreenState& state);

}  // namespace tndm
