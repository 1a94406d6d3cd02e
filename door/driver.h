// The door's one pass: the numbered stages 0 to 140 in their fixed order.
// Each stage sets its number as the error location before it works.
#pragma once

#include <string_view>

#include "door/run_state.h"

namespace tndm {

// The configuration path: the command tail, or "tndm.cfg" when it is empty.
std::string_view configuration_path(std::string_view command_tail);

// Reads the configuration (stage 10) and sets the flags that come from it
// right away: no_alias_file (with allowed and locked), trace_mode, logging.
// In trace mode shows "    Opening TNDM.CFG as: " and the path.
// Failure: the read's error, with reading_configuration still set.
void read_door_configuration(RunState& state, std::string_view path);

// Runs the stages from start-up to an exit: every path ends the program
// through the exit routine. Failure: any error of a stage, for the handler
// in main, with the stage's location in the state.
[[noreturn]] void run_door(RunState& state, std::string_view command_tail);

}  // namespace tndm
