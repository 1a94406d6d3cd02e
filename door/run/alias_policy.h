// As whom a caller enters the second board, and whether he may: the alias
// lookup and the sysop's lock, allow and new-user policy with their ending
// stages. The sysop never comes here.
#pragma once

#include "door/run/run_state.h"

namespace tndm {

// Without an alias file the caller keeps his own name. Otherwise the first
// pair (records 4 on) whose first_name equals caller_name in all 25 bytes
// gives second_account_name, locked (lock_flag "Y") and allowed (allow_flag
// "Y"), and sets alias_found; no match changes nothing else. The file is
// opened shared (a missing one is created empty) and closed again.
// Failure: the open's or read's error.
void look_up_alias(RunState& state);

// lock_policy "ALL": every new user ends in the locked-out stage.
inline bool locks_out_new_users(const Configuration& c) { return c.lock_policy == "ALL"; }

// The caller has no pair (or no second-board account without an alias
// file): status 3, closes the working file, creates new_user_flag_file when
// missing, then either runs the locked-out stage (lock_policy "ALL") or
// shows new_user_display and sets new_user and allowed.
// Failure: an empty or unusable flag file name, a display that cannot be read.
void run_new_user_stage(RunState& state);

// The ending stages turn the caller away: each writes its status line as the
// run's last (report_ending_status, which sets end_after_log) and returns;
// the driver then ends the run.

// The pair is locked out: locked_display (no pause after its last line),
// then status 6.
void run_locked_out_stage(RunState& state);

// The pair is not allowed: closes the working file, not_allowed_display,
// then status 7.
void run_not_allowed_stage(RunState& state);

}  // namespace tndm
