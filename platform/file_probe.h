// What a Linux path leads to, found without opening it: a check can tell what
// an open would meet there without creating, changing or blocking on anything.
#pragma once

#include <string>

namespace tndm {

enum class EntryType {
  missing,      // nothing by that name (or a folder on the way is missing)
  regular,      // a regular file
  directory,    // a folder
  null_device,  // /dev/null, which the programs accept as a file
  special,      // a FIFO, a socket or any other device: no board file
};

struct FileProbe {
  EntryType type = EntryType::missing;
  long long size = 0;            // regular files only
  bool readable = false;         // the entry may be opened for reading
  bool writable = false;         // the entry may be opened for writing
  bool folder_exists = false;    // the folder the name lies in exists
  bool folder_writable = false;  // a missing file could be created there
};

// Looks at `path` with stat() and the effective user's access rights, through
// the os() table; follows symbolic links as an open does. Never fails: what
// cannot be looked at counts as missing, unreadable or unwritable.
FileProbe probe_file(const std::string& path);

// Whether the folder that `path` lies in (the current folder for a bare
// name) exists, as probe_file judges folder_exists.
bool folder_exists(const std::string& path);

}  // namespace tndm
