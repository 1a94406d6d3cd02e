/*
 * Runs the manager. run_manager builds the state. start_up draws the frame, reads the
 * configuration and opens the alias file. run_loop then repeats these steps: show the current
 * record, read a command, turn it into a Command with command_for, refresh the alias file and
 * carry the command out. After each command it either reads the record afresh or writes back a
 * change. A RunError raised anywhere in this, start-up included, is caught once and reported
 * through error_exit.
 */
#include "manager/screen/command_loop.h"

#include "common/runtime/error_location.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "manager/screen/screen_state.h"
#include "manager/model/navigation.h"
#include "manager/model/pair_changes.h"
#include "manager/model/pack.h"
#include "manager/model/start_up.h"
#include "manager/screen/manager_screen.h"
#include "manager/screen/name_search.h"
#include "manager/screen/record_commands.h"

namespace tndm {
namespace {

void start_up(ScreenState& state) {
  // Record 1 is current before the file is opened, so the first read shows the file's first
  // record.
  state.current_record = 1;
  draw_frame(state.screen);
  read_manager_configuration(state);
  // The message is written at the cursor the frame left, (17, 1), only when a new file is set up.
  open_alias_file(state, [&] { state.screen.write_line(" Initializing a NEW TNDM.NAM file"); });
}

CommandEnd carry_out(ScreenState& state, Command command) {
  switch (command) {
    case Command::next:
      next_record(state);
      break;
    case Command::previous:
      previous_record(state);
      break;
    case Command::go_to:
      go_to_record(state, state.command_entry);
      break;
    case Command::allow:
      toggle_allow(state);
      break;
    case Command::lock:
      toggle_lock(state);
      break;
    case Command::remove:
      return delete_pair(state);
    case Command::edit:
      return edit_pair(state);
    case Command::add:
      return add_pair(state);
    case Command::find_first:
      return search_first_name(state);
    case Command::find_second:
      return search_second_name(state);
    case Command::pack:
      pack_file(state);
      break;
    case Command::quit:
      // Not reached from run_loop, which returns on Q before carry_out.
      break;
  }
  return CommandEnd::done;
}

// Returns on Q or when the keyboard has no more keys; a change is always
// written in the pass that made it, so nothing is left unwritten.
void run_loop(ScreenState& state) {
  // The first record is read before the first pass, so show_current has values to show.
  read_current(state);
  for (;;) {
    clear_work_rows(state.screen);
    show_current(state);
    std::optional<std::string> entry = read_command(state);
    if (!entry) return;
    state.command_entry = upper_case(*entry);
    // Cleared each pass so that only the command just read can ask for a reload.
    state.reload = false;
    Command command = command_for(state.command_entry);
    // Q returns before the refresh and before any write.
    if (command == Command::quit) return;
    state.alias.refresh();
    if (carry_out(state, command) == CommandEnd::input_ended) return;
    // A command that moved or rewrote the file (a search or a pack) has the current record read
    // again, and nothing is written in this pass.
    if (state.reload) {
      read_current(state);
      continue;
    }
    // A change from A, L, D or E is written in the same pass that made it.
    if (state.changed) write_current(state);
  }
}

}  // namespace

Command command_for(std::string_view entry) {
  // Enter alone moves to the next record.
  if (entry.empty()) return Command::next;
  if (entry == "-") return Command::previous;
  // Only a single letter can name a command; "7" falls through the switch and becomes a go-to.
  if (entry.size() == 1) {
    switch (entry[0]) {
      case 'A': return Command::allow;
      case 'D': return Command::remove;
      case 'E': return Command::edit;
      case 'F': return Command::find_second;
      case 'L': return Command::lock;
      case 'N': return Command::add;
      case 'P': return Command::pack;
      case 'Q': return Command::quit;
      case 'S': return Command::find_first;
    }
  }
  return Command::go_to;
}

ManagerOutcome run_manager(TextScreen& screen, Keyboard& keyboard, std::string_view configuration_path) {
  ScreenState state(screen, keyboard);
  state.configuration_path = configuration_path;
  try {
    // Marks the whole run at kManagerLocation, so a failure in start-up or the loop reports that
    // location.
    ErrorLocation whole_run(state.location, kManagerLocation);
    start_up(state);
    run_loop(state);
    // Files are closed here only on a normal end; on a failure error_exit closes them.
    close_all_files();
    return {ManagerEnd::quit, 0};
  } catch (const RunError& failure) {
    // The location comes from the state, as the ErrorLocation left it.
    return error_exit(screen, failure.number(), state.location, failure.detail());
  }
}

}  // namespace tndm
