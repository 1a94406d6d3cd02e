// Everything the door reports: numbered status lines and trace lines in the
// CALLERS log, the one exit routine, and the error handler that turns any
// failure into a screen line, a log line and an orderly end.
#pragma once

#include <string>
#include <string_view>

#include "common/run_error.h"
#include "door/run_state.h"

namespace tndm {

// The text of status line `code`; the line-5 text uses `error_number` and
// `error_location`.
std::string status_text(const RunState& state, int code, int error_number = 0, long error_location = 0);

// Opens the CALLERS log for the rest of the run and, when logging, writes
// status line 1. Failure: the open's error.
void open_log(RunState& state);

// Appends log_message as one CALLERS record (cut at 62 characters so every
// line keeps its CR LF); then ends the program when end_after_log is set.
void write_log_message(RunState& state);

// Sets log_message to the text of status_code and writes it.
void write_status_line(RunState& state);

// Sets status_code and, when logging, writes its line.
void report_status(RunState& state, int code);

// Writes `text` as a log line in trace mode; does nothing otherwise.
void trace(RunState& state, std::string_view text);

// How an ending stage ends: sets end_after_log, reports `code` (the log
// writer then ends the program) and ends the program itself when logging is
// off. Never returns.
[[noreturn]] void end_with_status(RunState& state, int code);

// Closes the caller's line when the serial set-up has run for a remote
// caller, then ends the process with exit code 0, every file closed.
// A failure while closing the files is thrown to the error handler.
[[noreturn]] void exit_routine(RunState& state);

// The door's error handler, entered with any failure of the run. A failure
// while the configuration was read shows "Error in reading TNDM.CFG file";
// any other shows the error line (common/program.h) and writes status 5
// whatever logging says. A failure inside the handler ends the program with
// the fatal report and exit code 255. Never returns.
[[noreturn]] void handle_failure(RunState& state, const RunError& failure);

}  // namespace tndm
