// For `tndm --check`: what the door makes of each of the 23 items of a
// configuration it has read.
#pragma once

#include "door/check/check_report.h"
#include "door/run/run_state.h"

namespace tndm {

// Adds one line for each item of state.config to `report`, with the findings
// of each: the files the door opens (through check_file), the policy words
// as the door and the recorder read them (state's flags, set by the door's
// own reader and set_option_flags), the port, the launch line. Opens nothing.
void check_items(CheckReport& report, const RunState& state);

}  // namespace tndm
