// Display files: text files the sysop writes for the caller, shown whole,
// line by line, on the local screen and to a remote caller.
#pragma once

#include <string_view>

#include "door/run/run_state.h"

namespace tndm {

enum class FinalPause { yes, no };

// Shows the file named `path`: each line on the screen and, unless the caller
// is local, on his line followed by CR LF; a one-second pause after each line
// (a key at the local keyboard ends it early) and, with FinalPause::yes, once
// more after the last. The file is opened as shared text input and closed
// again. Failure: a file that cannot be opened or read ends in the open's or
// read's error.
void show_display_file(RunState& state, std::string_view path, FinalPause final_pause = FinalPause::yes);

}  // namespace tndm
