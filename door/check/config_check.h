// `tndm --check [CONFIG]`: reads the configuration as the door does and tells
// the sysop, item by item, what the door makes of it: the Linux path each
// file name leads to and whether the door can use that file as it needs, the
// policy each policy word gives, which display and flag files count as
// configured, and which of the three programs use each line (the recorder and
// the manager read the same file as tndM.CFG). It warns about what is
// probably a mistake and names what would make the door fail, each with its
// line number. It writes nothing: no file is created, emptied or changed.
#pragma once

#include <string_view>

#include "door/run/run_state.h"

namespace tndm {

// Checks the configuration that `command_tail` names (as the door chooses
// it), reading it into `state` through the door's own reader, and writes the
// report to the console. Returns the exit code: 0 when the door would run, 1
// when it would fail (the report says why). Never throws: a configuration
// that cannot be read, like any file the door could not use, is a finding of
// the report.
int check_configuration(RunState& state, std::string_view command_tail);

}  // namespace tndm
