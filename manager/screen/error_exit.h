// How a run of the manager ends, and the error exit that reports a failure.
#pragma once

#include <string_view>

#include "platform/screen/text_screen.h"

namespace tndm {

// The manager's error location: its whole run, start-up included, is one
// span at this number (common/runtime/error_location.h).
inline constexpr long kManagerLocation = 1200;

enum class ManagerEnd {
  quit,        // Q, or the keyboard had no more keys
  error_exit,  // a failure, reported on the screen
  fatal,       // closing the files failed inside the error exit
};

struct ManagerOutcome {
  ManagerEnd end = ManagerEnd::quit;
  int error_number = 0;  // the failure's error number; 0 after a quit
  long location = 0;     // where it failed, for the report; 0 after a quit
  friend bool operator==(const ManagerOutcome&, const ManagerOutcome&) = default;
};

// Writes the error line (common/runtime/program.h) of `error_number` at `location`
// and a new line at the cursor in the current colour, and closes every open
// file. Returns error_exit, or fatal with that failure's number when closing
// a file fails (the program then ends with the fatal report at `location`).
// The program ends with exit status 0 after an error_exit.
// A failure's detail (RunError::detail), when there is one, is written on
// the line below.
ManagerOutcome error_exit(TextScreen& screen, int error_number, long location, std::string_view detail = "");

}  // namespace tndm
