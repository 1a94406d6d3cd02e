// Settings of descriptors the program changed for the caller's line and must
// give back: the terminal settings of the caller's terminal or serial line,
// and the file status flags (the blocking mode) of a descriptor the host
// shares with the program. The code that changed them gives them back with
// restore_now(); whatever is still remembered is given back at every end
// of the program, by exit() or by a signal (platform/os/end_restores.h), so a
// line is never left raw or non-blocking for the next program on it.
#pragma once

struct termios;

namespace tndm {

// Remembers `settings` as the terminal settings to give back to `fd`.
void restore_terminal_at_end(int fd, const ::termios& settings);

// Remembers `flags` (as F_GETFL gave them) as the status flags to give back
// to `fd`.
void restore_status_flags_at_end(int fd, int flags);

// Gives back what is remembered for `fd` (status flags first, then terminal
// settings) and forgets it. Nothing remembered: does nothing. Failures (a
// line already hung up) are ignored: there is nothing left to put back.
void restore_now(int fd);

}  // namespace tndm
