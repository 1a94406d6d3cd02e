// A hang-up (SIGHUP: the caller's terminal or connection went away) taken as
// a lost carrier rather than as the end of the program: every line stops
// sending (platform/line/line_writer.h) and the program finishes its run, so a
// caller who hangs up mid-display still leaves a whole hand-off and a whole
// log behind. Any write to a file in progress finishes, since nothing is cut
// short.
#pragma once

namespace tndm {

// From now on a SIGHUP marks the line hung up instead of ending the program.
// A SIGHUP the program was started with ignored (nohup) stays ignored.
void take_hang_up_as_lost_carrier();

// Whether a SIGHUP has arrived since take_hang_up_as_lost_carrier().
bool line_hung_up();

}  // namespace tndm
