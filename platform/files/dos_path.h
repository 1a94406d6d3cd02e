// DOS file names on Linux. The boards' configuration names files the DOS way:
// any letter case, backslashes, drive letters. This maps such a name to the
// Linux path that a DOS machine would have opened.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace tndm {

// Resolves a DOS-style path:
// - blanks at its end are dropped, as DOS ignored them ("TNDM.NAM " names
//   TNDM.NAM; a path of blanks only gives the empty path);
// - a backslash separates components like a slash;
// - a leading drive letter ("C:\PCB\USERS", "c:users") is looked up under the
//   directory that the environment variable TNDM_DRIVE_C (any letter A-Z) names;
//   with no such variable the result is nullopt: the drive's path is not found;
// - when the path does not exist exactly, each component is matched without
//   regard to letter case; the first component with no match and everything
//   after it stay as given, so a file created under the result gets the name
//   as written.
// Otherwise the path is used unchanged (no other trimming, no expansion).
std::optional<std::string> resolve_dos_path(std::string_view path);

// The same, telling also what the path as given named when it was looked up
// (links followed): `found` gets its stat, or st_mode 0 when it named nothing
// as given. An open that follows uses it instead of looking the path up
// again: on a network file system every lookup is a trip to the server.
std::optional<std::string> resolve_dos_path(std::string_view path, struct stat& found);

}  // namespace tndm
