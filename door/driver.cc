/*
 * Runs the door's one pass, from clearing the console to the hand-off. A single ErrorLocation is
 * moved through the numbered stages 0 to 140, so a failure is reported at the stage it happened
 * in, and nested regions give finer locations inside some stages. Reading the configuration sets
 * the flags the later stages branch on. The alias lookup runs either before the line is opened
 * (lock check on) or after the loading message (lock check off).
 */
#include "door/driver.h"

#include <string>

#include "common/configuration.h"
#include "common/error_location.h"
#include "door/alias_policy.h"
#include "door/caller_link.h"
#include "door/hand_off.h"
#include "door/status_log.h"
#include "door/user_update.h"
#include "platform/console.h"

namespace tndm {

// An empty tail gives "tndm.cfg"; any other tail is used as it stands, blanks included.
std::string_view configuration_path(std::string_view command_tail) {
  return command_tail.empty() ? "tndm.cfg" : command_tail;
}

void load_door_configuration(RunState& state, std::string_view path) {
  ErrorLocation region(state.location, location::configuration_and_alias);
  // If the read throws, the reset below is skipped and reading_configuration stays set.
  state.reading_configuration = true;
  read_configuration_into(state.config, path, kWorkChannel, Access::read);
  state.reading_configuration = false;
  // An alias_file shorter than two characters counts as none: every caller is allowed and none is
  // locked.
  if (state.config.alias_file.size() < 2) {
    state.no_alias_file = true;
    state.allowed = true;
    state.locked = false;
  }
  // "D" turns tracing on, and only "Y" turns logging off, so "D" both traces and logs.
  state.trace_mode = state.config.log_mode == "D";
  state.logging = state.config.log_mode != "Y";
}

void read_door_configuration(RunState& state, std::string_view path) {
  // The text is built before the read but shown after it, because trace_mode is known only once
  // the configuration is loaded.
  std::string opening = "    Opening TNDM.CFG as: " + std::string(path);
  load_door_configuration(state, path);
  if (state.trace_mode) console().write_line(opening);
}

void set_option_flags(RunState& state) {
  const Configuration& c = state.config;
  state.allow_check = c.allow_policy == "Y";
  // The lock check is on for every lock_policy but "N", "ALL" included; the allow check is on only
  // for exactly "Y".
  state.lock_check = c.lock_policy != "N";
  state.shows_not_found = is_configured(c.not_found_display);
  state.shows_new_user = is_configured(c.new_user_display);
  state.shows_locked = is_configured(c.locked_display);
  state.shows_not_allowed = is_configured(c.not_allowed_display);
  state.makes_first_call_flag = is_configured(c.first_call_flag_file);
}

void run_door(RunState& state, std::string_view command_tail) {
  ErrorLocation stage(state.location, 0);
  console().clear();
  std::string path(configuration_path(command_tail));

  stage.move_to(10);
  read_door_configuration(state, path);

  stage.move_to(15);
  open_log(state);
  {
    ErrorLocation region(state.location, location::log_and_hand_off);
    set_option_flags(state);
  }

  stage.move_to(40);
  load_first_door_info(state);

  stage.move_to(50);
  if (state.sysop_call) {
    trace(state, "     Sysop going into Tandemidentity");
  } else if (state.lock_check) {
    trace(state, "   Lock Check set, Looking for Alias");
    look_up_alias(state);
  }

  stage.move_to(55);
  // The board writes "LOCAL" instead of "Local" when the sysop logs on from
  // its call-waiting screen; without it he would be handed on as a remote
  // caller with no line. No other spelling counts.
  if (state.com_port == "0" || state.connect_speed == "Local" || state.connect_speed == "LOCAL")
    state.local_mode = true;
  // A caller at the console sees the screen on standard output, whatever line
  // the host named for a remote caller.
  if (state.local_mode) set_screen_stream(ScreenStream::standard_output);

  stage.move_to(60);
  if (!state.local_mode) set_up_serial(state);
  if (state.locked) run_locked_out_stage(state);

  stage.move_to(70);
  show_loading_message(state);

  if (!state.sysop_call) {
    stage.move_to(90);
    if (!state.lock_check) {
      trace(state, "   Lock Check NOT set, Looking for Alias");
      look_up_alias(state);  // too late for the lock flag: locked pairs enter
    }

    stage.move_to(100);
    if (!state.alias_found && !state.no_alias_file) run_new_user_stage(state);

    stage.move_to(110);
    if (!state.allowed && state.allow_check && !state.no_alias_file) run_not_allowed_stage(state);
  }

  // A new user from either new-user stage skips the USERS lookup. A caller not found gets the
  // new-user stage, preceded by the not-found ending when an alias file is in use. Level limits
  // are looked up only for a caller who was found.
  if (!state.new_user) {
    stage.move_to(120);
    find_user(state);
    if (state.user_not_found) {
      if (!state.no_alias_file) run_not_found_ending(state);
      run_new_user_stage(state);
    } else {
      update_user_record(state);

      stage.move_to(125);
      look_up_level_limits(state);
    }
  }

  stage.move_to(130);
  build_second_door_info(state);

  stage.move_to(140);
  hand_off_and_end(state);
}

}  // namespace tndm
