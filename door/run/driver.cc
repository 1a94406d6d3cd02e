#include "door/run/driver.h"

#include <string>

#include "common/board/configuration.h"
#include "common/runtime/error_location.h"
#include "door/run/alias_policy.h"
#include "door/run/caller_link.h"
#include "door/run/hand_off.h"
#include "door/run/status_log.h"
#include "door/run/user_update.h"
#include "platform/screen/console.h"

namespace tndm {

std::string_view configuration_path(std::string_view command_tail) {
  return command_tail.empty() ? "tndm.cfg" : command_tail;
}

void load_door_configuration(RunState& state, std::string_view path) {
  ErrorLocation region(state.location, location::configuration_and_alias);
  state.reading_configuration = true;
  read_configuration_into(state.config, path, kWorkChannel, Access::read);
  state.reading_configuration = false;
  if (state.config.alias_file.size() < 2) {
    state.no_alias_file = true;
    state.allowed = true;
    state.locked = false;
  }
  state.trace_mode = state.config.log_mode == "D";
  state.logging = state.config.log_mode != "Y";
}

void read_door_configuration(RunState& state, std::string_view path) {
  std::string opening = "    Opening TNDM.CFG as: " + std::string(path);
  load_door_configuration(state, path);
  if (state.trace_mode) console().write_line(opening);
}

void set_option_flags(RunState& state) {
  const Configuration& c = state.config;
  state.allow_check = c.allow_policy == "Y";
  state.lock_check = c.lock_policy != "N";
  state.shows_not_found = is_configured(c.not_found_display);
  state.shows_new_user = is_configured(c.new_user_display);
  state.shows_locked = is_configured(c.locked_display);
  state.shows_not_allowed = is_configured(c.not_allowed_display);
  state.makes_first_call_flag = is_configured(c.first_call_flag_file);
}

namespace {

// The stages' numbers, the locations a failure is reported at.
namespace stage {
constexpr long start_up = 0;
constexpr long settings = 10;
constexpr long log_and_options = 15;
constexpr long caller = 40;
constexpr long early_alias = 50;
constexpr long local_or_remote = 55;
constexpr long line_and_lock = 60;
constexpr long loading = 70;
constexpr long late_alias = 90;
constexpr long new_user = 100;
constexpr long allow = 110;
constexpr long second_account = 120;
constexpr long level_limits = 125;
constexpr long second_door_info = 130;
constexpr long hand_off = 140;
}  // namespace stage

// What a stage that may turn the caller away leaves the run to do: an ending
// stage has written the run's last line (end_after_log), and the run ends.
enum class [[nodiscard]] Next { go_on, end_run };

Next after_stage(const RunState& state) { return state.end_after_log ? Next::end_run : Next::go_on; }

// Returns the configuration path.
std::string start_up(RunState& state, std::string_view command_tail) {
  ErrorLocation at(state.location, stage::start_up);
  console().clear();
  return std::string(configuration_path(command_tail));
}

void read_settings(RunState& state, std::string_view path) {
  ErrorLocation at(state.location, stage::settings);
  read_door_configuration(state, path);
}

void open_log_and_set_options(RunState& state) {
  ErrorLocation at(state.location, stage::log_and_options);
  open_log(state);
  ErrorLocation region(state.location, location::log_and_hand_off);
  set_option_flags(state);
}

void learn_who_calls(RunState& state) {
  ErrorLocation at(state.location, stage::caller);
  load_first_door_info(state);
}

// The sysop is never looked up. With the lock check on, everybody else is
// looked up here, before the lock test of the line's stage.
void look_up_alias_early(RunState& state) {
  ErrorLocation at(state.location, stage::early_alias);
  if (state.sysop_call) {
    trace(state, "     Sysop going into Tandemidentity");
  } else if (state.lock_check) {
    trace(state, "   Lock Check set, Looking for Alias");
    look_up_alias(state);
  }
}

void tell_local_from_remote(RunState& state) {
  ErrorLocation at(state.location, stage::local_or_remote);
  // The board writes "LOCAL" instead of "Local" when the sysop logs on from
  // its call-waiting screen; without it he would be handed on as a remote
  // caller with no line. No other spelling counts.
  if (state.com_port == "0" || state.connect_speed == "Local" || state.connect_speed == "LOCAL")
    state.local_mode = true;
  // A caller at the console sees the screen on standard output, whatever line
  // the host named for a remote caller.
  if (state.local_mode) set_screen_stream(ScreenStream::standard_output);
}

// A locked caller is turned away with the line already open, so that the
// locked-out display reaches him.
Next open_line_and_turn_away_locked(RunState& state) {
  ErrorLocation at(state.location, stage::line_and_lock);
  if (!state.local_mode) set_up_serial(state);
  if (state.locked) run_locked_out_stage(state);
  return after_stage(state);
}

void announce_loading(RunState& state) {
  ErrorLocation at(state.location, stage::loading);
  show_loading_message(state);
}

void look_up_alias_late(RunState& state) {
  ErrorLocation at(state.location, stage::late_alias);
  if (!state.lock_check) {
    trace(state, "   Lock Check NOT set, Looking for Alias");
    look_up_alias(state);  // too late for the lock flag: locked pairs enter
  }
}

Next admit_new_user(RunState& state) {
  ErrorLocation at(state.location, stage::new_user);
  if (!state.alias_found && !state.no_alias_file) run_new_user_stage(state);
  return after_stage(state);
}

Next turn_away_not_allowed(RunState& state) {
  ErrorLocation at(state.location, stage::allow);
  if (!state.allowed && state.allow_check && !state.no_alias_file) run_not_allowed_stage(state);
  return after_stage(state);
}

// A caller missing from the USERS file is turned away, or, without an alias
// file, becomes a new user; a caller found has his record brought up to date.
Next find_second_account(RunState& state) {
  ErrorLocation at(state.location, stage::second_account);
  find_user(state);
  if (!state.user_not_found) {
    update_user_record(state);
  } else if (!state.no_alias_file) {
    run_not_found_ending(state);
  } else {
    run_new_user_stage(state);
  }
  return after_stage(state);
}

Next take_level_limits(RunState& state) {
  ErrorLocation at(state.location, stage::level_limits);
  look_up_level_limits(state);
  return after_stage(state);
}

void build_second_identity(RunState& state) {
  ErrorLocation at(state.location, stage::second_door_info);
  build_second_door_info(state);
}

void hand_off(RunState& state) {
  ErrorLocation at(state.location, stage::hand_off);
  write_hand_off_files(state);
}

// The stages in their fixed order, up to the hand-off or to the stage that
// turns the caller away.
void run_stages(RunState& state, std::string_view command_tail) {
  const std::string path = start_up(state, command_tail);
  read_settings(state, path);
  open_log_and_set_options(state);
  learn_who_calls(state);
  look_up_alias_early(state);
  tell_local_from_remote(state);
  if (open_line_and_turn_away_locked(state) == Next::end_run) return;
  announce_loading(state);
  if (!state.sysop_call) {
    look_up_alias_late(state);
    if (admit_new_user(state) == Next::end_run) return;
    if (turn_away_not_allowed(state) == Next::end_run) return;
  }
  if (!state.new_user) {
    if (find_second_account(state) == Next::end_run) return;
    if (!state.user_not_found && take_level_limits(state) == Next::end_run) return;
  }
  build_second_identity(state);
  hand_off(state);
}

}  // namespace

void run_door(RunState& state, std::string_view command_tail) {
  run_stages(state, command_tail);
  exit_routine(state);
}

}  // namespace tndm
