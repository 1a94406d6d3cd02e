// The first step of each program: make its standard descriptors safe to use.
#pragma once

namespace tndm {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (a daemon
// or a script with `>&-` can start a program so), so that no board file the
// program opens later gets one of their numbers and receives its screen
// lines. Then ignores SIGPIPE: a screen, a pipe or a caller's socket whose
// reader has gone makes the write fail with EPIPE instead of ending the
// program, and the write is dropped. Never fails: a descriptor that cannot be
// opened stays closed, and the program goes on as before.
void prepare_standard_streams();

}  // namespace tndm
