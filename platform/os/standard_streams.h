// The first step of each program: make its standard descriptors safe to use,
// and remember which descriptors it was started with.
#pragma once

namespace tndm {

// First notes which descriptor numbers are closed at this moment (see
// closed_at_start), then opens /dev/null on each of descriptors 0, 1 and 2
// that is closed (a daemon or a script with `>&-` can start a program so), so
// that no board file the program opens later gets one of their numbers and
// receives its screen lines. Then ignores SIGPIPE: a screen, a pipe or a
// caller's socket whose reader has gone makes the write fail with EPIPE
// instead of ending the program, and the write is dropped. Never fails: a
// descriptor that cannot be opened stays closed, and the program goes on as
// before.
void prepare_standard_streams();

// Whether descriptor `fd` was closed when prepare_standard_streams() began,
// so that whatever it is now the program opened itself (a board file, or the
// /dev/null put on a standard descriptor): never a line the program was
// handed. Only the lowest closed numbers are noted, as many as the program
// could ever hold open at once, since every open takes the lowest free
// number; a number above them that is open now was open from the start.
// False for every descriptor when prepare_standard_streams() has not run in
// this process (a test that calls a program's code directly).
bool closed_at_start(int fd);

}  // namespace tndm
