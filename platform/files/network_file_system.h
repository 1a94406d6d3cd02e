// Whether a file lies on a network file system: there every lookup, lock and
// read is a trip to a server, and what one machine sees of another's changes
// depends on the mount's cache settings.
#pragma once

#include <string>

namespace tndm {

enum class NetworkFileSystem { none, fuse, nfs, smb };

// The network file system that holds the file open on `fd`, or that `path`
// names; none for a local one, and when the question cannot be answered.
NetworkFileSystem network_file_system_of(int fd);
NetworkFileSystem network_file_system_at(const std::string& path);

// "FUSE (GlusterFS and others)", "NFS", "SMB"; "" for none.
const char* name_of(NetworkFileSystem kind);

}  // namespace tndm
