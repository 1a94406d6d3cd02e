// The door's one pass: the numbered stages 0 to 140 in their fixed order.
// Each stage sets its number as the error location before it works; a stage
// that turns the caller away returns like any other, and the pass ends there.
#pragma once

#include <string_view>

#include "door/run/run_state.h"

namespace tndm {

// The configuration path: the command tail, or "tndm.cfg" when it is empty.
std::string_view configuration_path(std::string_view command_tail);

// Reads the configuration into state.config and sets the flags that come from
// it right away: no_alias_file (with allowed and locked), trace_mode, logging.
// Shows nothing. Failure: the read's error, with reading_configuration still
// set and the items read before the failure in state.config.
void load_door_configuration(RunState& state, std::string_view path);

// Stage 10: load_door_configuration, and in trace mode shows
// "    Opening TNDM.CFG as: " and the path.
void read_door_configuration(RunState& state, std::string_view path);

// Stage 15, after the log is open: lock_check and allow_check from the policy
// words, and which display and flag files are configured.
void set_option_flags(RunState& state);

// Runs the stages from start-up to the hand-off or to the ending stage that
// turns the caller away, then ends the run through the exit routine and
// returns (for exit code 0). Failure: any error of a stage or of the exit
// routine, for the handler that door_main puts around it, with the location
// where it failed in the state.
void run_door(RunState& state, std::string_view command_tail);

}  // namespace tndm
