#include "door/run/status_log.h"

#include "common/board/callers_log.h"
#include "common/runtime/clock_text.h"
#include "common/runtime/error_location.h"
#include "common/runtime/file_access.h"
#include "common/runtime/program.h"
#include "common/runtime/text.h"
#include "platform/screen/console.h"

namespace tndm {

std::string status_text(const RunState& state, int code, int error_number, long error_location) {
  switch (code) {
    case 1:
      return substring(time_text(), 1, 5) + " Tandemidentity ver.2.7";
    case 2:
      return "      User Logged in as: " + state.second_account_name;
    case 3:
      return "      User Not Listed in TNDM.NAM - New User";
    case 4:
      return "      First time in TNDM today";
    case 5:
      return "TNDM Fatal Error" + number_text(error_number) + " at" + number_text(error_location);
    case 6:
      return "   User LOCKed out by Sysop";
    case 7:
      return "   User NOT ALLOWed by Sysop";
    case 8:
      return " Error: USER not found in USERS file!";
    case 10:
      // A link has no port name of its own: an empty one shows the link.
      return "      Opened COM port " + (state.config.port_setting.empty() ? state.link_kind : state.config.port_setting) +
             " as" + number_text(state.port_value);
    default:
      return "* TNDM Does Not know how to handle this!";
  }
}

void open_log(RunState& state) {
  ErrorLocation region(state.location, location::log_and_hand_off);
  open_callers_log(state.config.callers_log, kLogChannel);
  state.status_code = 1;
  if (state.logging) write_status_line(state);
}

void write_log_message(RunState& state) {
  ErrorLocation region(state.location, location::log_and_port_address);
  // A text longer than 62 characters is cut there, so that every CALLERS
  // line keeps its CR LF and the board's log stays one record a line.
  append_log_record(kLogChannel, door_log_record(state.log_message));
}

void write_status_line(RunState& state) {
  state.log_message = status_text(state, state.status_code);
  write_log_message(state);
}

void report_status(RunState& state, int code) {
  state.status_code = code;
  if (state.logging) write_status_line(state);
}

void trace(RunState& state, std::string_view text) {
  if (!state.trace_mode) return;
  state.log_message = std::string(text);
  write_log_message(state);
}

void report_ending_status(RunState& state, int code) {
  state.end_after_log = true;
  report_status(state, code);
}

void exit_routine(RunState& state) {
  ErrorLocation region(state.location, location::log_and_port_address);
  // Closing never hangs up: the caller goes on into the second board.
  if (!state.local_mode && state.serial_set_up) state.line.close();
  close_program_files();
}

namespace {

// The error line on the screen and status line 5 in the log, whatever
// logging says: the run's last line.
void report_fatal_error(RunState& state, const RunError& failure) {
  long failed_at = state.location;
  console().write_line(error_line(failure.number(), failed_at));
  if (!failure.detail().empty()) console().write_line(failure.detail());
  state.status_code = 5;
  state.end_after_log = true;
  state.log_message = status_text(state, 5, failure.number(), failed_at);
  write_log_message(state);
}

}  // namespace

void handle_failure(RunState& state, const RunError& failure) {
  try {
    if (state.reading_configuration) {
      // The CALLERS log is not open yet: the screen line is the whole report.
      state.reading_configuration = false;
      console().write_line("Error in reading TNDM.CFG file");
    } else {
      report_fatal_error(state, failure);
    }
    exit_routine(state);
  } catch (const RunError& again) {
    if (!state.local_mode && state.serial_set_up) state.line.close();
    fatal_report(again.number(), state.location, "TNDM");
  }
}

}  // namespace tndm
