/*
 * Decides as whom a caller enters the second board and runs the stages that take him as new or
 * turn him away. look_up_alias fills second_account_name, locked and allowed from the alias file.
 * Each stage sets its own error location and writes its status number through the log. The
 * new-user and not-allowed stages close the working channel before going on.
 */
#include "door/run/alias_policy.h"

#include "common/alias/alias_file.h"
#include "common/runtime/error_location.h"
#include "common/runtime/file_access.h"
#include "door/run/display_file.h"
#include "door/run/status_log.h"

namespace tndm {

void look_up_alias(RunState& state) {
  ErrorLocation region(state.location, location::configuration_and_alias);
  // Without an alias file the second account is the caller's own name, and alias_found keeps its
  // value.
  if (state.no_alias_file) {
    state.second_account_name = state.caller_name;
    trace(state, "  No Alias in Use");
    return;
  }
  AliasFile aliases;
  aliases.open(state.config.alias_file, kWorkChannel);
  // The head records are read and discarded before the search, which starts at kFirstPairRecord.
  for (long n = 1; n <= kHeadRecords; ++n) aliases.read_record(n);  // head records, unused
  state.alias_found = false;
  // Only the first matching pair is taken. With no match, second_account_name, locked and allowed
  // keep their values.
  if (aliases.find(kFirstPairRecord, aliases.record_count(), {{alias_field::first_name, state.caller_name}})) {
    AliasRecord pair = aliases.found_record();
    state.alias_found = true;
    state.second_account_name = pair.second_name;
    // Any flag but exactly 'Y' counts as no.
    state.locked = pair.lock_flag == 'Y';
    state.allowed = pair.allow_flag == 'Y';
    trace(state, "  Found alias in TNDM.NAM file");
  }
  aliases.close();
}

void run_new_user_stage(RunState& state) {
  ErrorLocation region(state.location, location::new_user_and_date);
  state.new_user = true;
  report_status(state, 3);
  // The flag file uses the same channel, so the channel is closed first. The file is then opened
  // read-write and closed with nothing written.
  close_file(kWorkChannel);
  open_file(state.config.new_user_flag_file, kWorkChannel, FileKind::record, Access::read_write, Sharing::shared);
  close_file(kWorkChannel);
  // allowed is set only on the path that is not locked out.
  if (locks_out_new_users(state.config)) {
    run_locked_out_stage(state);
    return;
  }
  if (state.shows_new_user) show_display_file(state, state.config.new_user_display);
  state.allowed = true;
}

void run_locked_out_stage(RunState& state) {
  ErrorLocation region(state.location, location::loading_and_locked_out);
  if (state.shows_locked) show_display_file(state, state.config.locked_display, FinalPause::no);
  report_ending_status(state, 6);
}

void run_not_allowed_stage(RunState& state) {
  ErrorLocation region(state.location, location::not_allowed_display);
  close_file(kWorkChannel);
  if (state.shows_not_allowed) show_display_file(state, state.config.not_allowed_display);
  ErrorLocation status(state.location, location::not_allowed_status);
  report_ending_status(state, 7);
}

}  // namespace tndm
