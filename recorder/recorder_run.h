// The new-pair recorder's one pass, started on a node after a caller has gone
// through the second board's new-user registration. It reads its
// configuration file (tndM.CFG in the current directory unless it is given
// another), the caller's name from the first board's
// PCBOARD.SYS, and the newest (last) record of the second board's USERS file.
// That record is the caller's fresh registration only when it was last on
// today or yesterday (local clock); then, unless either name already has a
// pair in the alias file, it appends the pair. In every case it appends one
// line to the CALLERS log.
//
// Steps, whose numbers are the lines a failure is reported at:
//   10 read the configuration          (channel 1)
//   20 read the first board's door information (channel 1, open until 40)
//   30 take the newest user of the second board (channel 2, open to the end)
//   40 look for the pair in the alias file and append it (channel 3)
//   50 write the CALLERS log line and close every file (channel 1)
//
// A failure shows its error text ("Error number 63located at line 30") and
// goes on at step 50, which logs that text instead. A failure
// after that ends the run with the fatal report and exit code 255, no line
// logged; which failures get there depends on what channel 1 still holds.
#pragma once

#include <string_view>

namespace tndm {

// Runs the steps with the configuration file at `configuration_path` and
// returns once step 50 is done (for exit code 0). A failure after the handler
// has run ends the process with the fatal report and exit code 255.
void run_recorder(std::string_view configuration_path);

}  // namespace tndm
