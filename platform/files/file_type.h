// What the programs accept where they expect a file: a regular file (also
// through a symbolic link) or the null device, which reads as empty and takes
// every write. A FIFO, a socket or any other device is no file: its open or
// its reads can wait for ever (a FIFO without its other end) or never come to
// an end (/dev/zero), so the programs refuse it as DOS refused a directory.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace tndm {

// Whether `info` (links followed) is the null device. Told by its device
// number, which Linux gives it on every system, so that a link to /dev/null
// or a node of the same number made elsewhere counts as well.
bool is_null_device(const struct stat& info);

// 0 when `info` (links followed) describes a file the programs accept;
// otherwise the errno to report for it: EISDIR for a directory, ENODEV for a
// FIFO, a socket or a device other than the null device.
int file_type_refusal(const struct stat& info);

// Opens `path` as open(2) does, never waiting on what the path names:
// - a path that names no file (above) is refused before any open, with
//   EISDIR or ENODEV, so that no device is ever opened by mistake;
// - the open itself cannot wait (O_NONBLOCK; a FIFO's other end, a modem's
//   carrier), and it never makes a terminal the controlling one (O_NOCTTY).
// Returns 0 with the new descriptor in `fd`, or the errno of the refusal or
// of the open (`fd` is then -1).
// The path may change between the check and the open, so the caller checks
// the descriptor itself (fstat, file_type_refusal) before it reads.
// O_NONBLOCK stays on the descriptor; Linux ignores it on regular files and
// the null device.
// `looked`, when given with a st_mode other than 0, is what the caller's own
// lookup of the path just found; the check then uses it and spares a lookup.
int open_without_waiting(const char* path, int flags, mode_t mode, int& fd, const struct stat* looked = nullptr);

// Opens the very file `fd` is open on once more, with `flags` (O_CLOEXEC,
// O_NONBLOCK and O_NOCTTY added), through /proc, so no path is looked up and
// no other file that the path names by now is met. Returns the new
// descriptor, or -1 with errno set.
int open_again(int fd, int flags);

}  // namespace tndm
