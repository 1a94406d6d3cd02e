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

// The errno that open(2) with O_CREAT would meet on `path`, which names
// nothing yet, found without creating anything: the create makes the entry
// that a dangling symbolic link points to, so links are followed (ELOOP after
// 40), and that entry's folder must exist (ENOENT, ENOTDIR) and let the
// effective user create in it (EACCES). 0 when the creation would succeed.
int creation_refusal(const std::string& path);

}  // namespace tndm
