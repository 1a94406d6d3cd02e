// Finishing a pack that was stopped part-way (killed, the power lost, a disk
// that filled up), which its marker beside the alias file tells
// (common/alias/pack_marker.h).
#pragma once

#include <string_view>

namespace tndm {

// The channel on which the repair reads the backup. No program uses it for
// anything else.
inline constexpr int kRepairBackupChannel = 255;

// When the marker is there, finishes the change exactly as it would have
// finished: under the pack's own locks (the append lock, then the alias file
// held against every other program), it empties the alias file, writes back
// from the backup the records the pack keeps (a pack's marker) or every
// record (a restoring marker: an import stopped part-way leaves the file as
// it was before), brings the file to the disk, and removes the marker. A
// marker that holds only part of its text (the change ended while making it,
// before touching the alias file) is only removed. When the marker is gone by
// the time the append lock is taken, another program finished the change,
// and nothing is done. SIGINT, SIGHUP and SIGTERM wait until the file is
// whole again.
//
// `alias_file` is the name as configured; it must be open on no channel of
// this process. `channel` (free) carries the alias file meanwhile and is free
// again afterwards.
//
// Failures (RunError; the marker stays, so the next program tries again): a
// marker that is no file or names anything but the backup: 75, with its path
// in the detail, and nothing is rewritten; the backup is missing: 53; the
// alias file stays open in another program for longer than a shared open
// waits (10 seconds): 70; a lock that does not come within its wait: 70;
// otherwise the error of the failed file operation.
void finish_interrupted_pack(std::string_view alias_file, int channel);

}  // namespace tndm
