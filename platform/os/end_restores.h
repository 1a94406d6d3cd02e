// The one list of what the program puts back however it ends: the terminal
// the manager's screen took (platform/terminal/terminal.h), the settings of the
// caller's line (platform/line/restore_at_end.h). Every restore registered here
// runs, in the order registered, at exit() and on SIGTERM, SIGHUP and SIGINT;
// after a signal the program then ends with the signal's default action, as
// if it had never been caught. A signal that is ignored (nohup) stays ignored,
// and one the program handles itself (a hang-up taken as a lost carrier,
// platform/line/hang_up.h) stays its own: the exit hook restores when it ends.
#pragma once

namespace tndm {

// Adds `restore` to the list; the first call installs the exit hook and the
// signal handlers. `restore` may run from a signal handler, so it touches
// only what it owns, and it must do nothing when there is nothing to put
// back: it runs at every end, including after the code it serves has already
// restored. A restore already in the list is not added twice. Holds a few
// restores; the program registers two.
void add_end_restore(void (*restore)());

}  // namespace tndm
