// How a run of the manager ends, and the error exit that reports a failure.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace tndm {

// Every failure of the manager is reported at this location.
inline constexpr long kManagerLocation = 1200;

enum class ManagerEnd {
  quit,        // Q, or the keyboard had no more keys
  error_exit,  // a failure, reported on the screen
  fatal,       // closing the files failed inside the error exit
};

struct ManagerOutcome {
  ManagerEnd end = ManagerEnd::quit;
  int error_number = 0;  // the failure's error number; 0 after a quit
  friend bool operator==(const ManagerOutcome&, const ManagerOutcome&) = default;
};

// "Error number ", the number and " located at line ", 1200, each number
// written with a blank before and after it: "Error number  53  located at
// line  1200 ".
std::string error_report(int error_number);

// Writes the report and a new line at the cursor in the current colour and
// closes every open file. Returns error_exit, or fatal with that failure's
// number when closing a file fails (the program then ends with the fatal
// report). The program ends with exit status 0 after an error_exit.
ManagerOutcome error_exit(TextScreen& screen, int error_number);

}  // namespace tndm
