// Everything the door reports: numbered status lines and trace lines in the
// CALLERS log, the one exit routine, and the error handler that turns any
// failure into a screen line, a log line and an orderly end. Nothing here
// ends the process but the handler's fatal report: every routine returns,
// and the driver (door/run/driver.h) or the handler ends the run.
#pragma once

#include <string>
#include <string_view>

#include "common/runtime/run_error.h"
#include "door/run/run_state.h"

namespace tndm {

// The text of status line `code`; the line-5 text uses `error_number` and
// `error_location`.
std::string status_text(const RunState& state, int code, int error_number = 0, long error_location = 0);

// Opens the CALLERS log for the rest of the run and, when logging, writes
// status line 1. Failure: the open's error.
void open_log(RunState& state);

// Appends log_message as one CALLERS record (cut at 62 characters so every
// line keeps its CR LF) and returns, end_after_log or not.
// Failure: the append's error.
void write_log_message(RunState& state);

// Sets log_message to the text of status_code and writes it.
void write_status_line(RunState& state);

// Sets status_code and, when logging, writes its line.
void report_status(RunState& state, int code);

// Writes `text` as a log line in trace mode; does nothing otherwise.
void trace(RunState& state, std::string_view text);

// How an ending stage ends: sets end_after_log and, when logging, writes
// status `code`, the run's last line. The driver then ends the run.
void report_ending_status(RunState& state, int code);

// The end of every run: closes the caller's line when the serial set-up has
// run for a remote caller, then every file, writing what is held. Nothing is
// sent or logged after it; the process then ends with exit code 0.
// Failure: a close's error, for the error handler.
void exit_routine(RunState& state);

// The door's error handler, entered with any failure of the run. A failure
// while the configuration was read shows "Error in reading TNDM.CFG file";
// any other shows the error line (common/runtime/program.h) and writes status 5
// whatever logging says. Either way it ends the run through the exit routine
// and returns, for exit code 0. A failure inside the handler ends the
// process right there, with the fatal report and exit code 255.
void handle_failure(RunState& state, const RunError& failure);

}  // namespace tndm
