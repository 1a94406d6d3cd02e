/*
 * Tells which network file system lies under a descriptor or a path by the f_type that statfs
 * reports. A failed statfs yields none, so a caller sees failure and a local file system alike.
 * name_of gives the text for each kind.
 */
#include "platform/files/network_file_system.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include "platform/os/os.h"

namespace tndm {
namespace {

// The f_type values of statfs(2); GlusterFS mounts are FUSE.
constexpr long kFuseMagic = 0x65735546;
constexpr long kSmb2Magic = 0xFE534D42;
constexpr long kCifsMagic = 0xFF534D42;

// Three f_type values map to smb. Any value not listed, local file systems included, gives none.
NetworkFileSystem kind_of(const struct statfs& info) {
  switch (static_cast<long>(info.f_type)) {
    case kFuseMagic:
      return NetworkFileSystem::fuse;
    case NFS_SUPER_MAGIC:
      return NetworkFileSystem::nfs;
    case SMB_SUPER_MAGIC:
    case kSmb2Magic:
    case kCifsMagic:
      return NetworkFileSystem::smb;
    default:
      return NetworkFileSystem::none;
  }
}

}  // namespace

// A descriptor that cannot be looked at (EBADF, say) also gives none.
NetworkFileSystem network_file_system_of(int fd) {
  struct statfs info;
  return os().fstatfs(fd, &info) == 0 ? kind_of(info) : NetworkFileSystem::none;
}

NetworkFileSystem network_file_system_at(const std::string& path) {
  struct statfs info;
  return os().statfs(path.c_str(), &info) == 0 ? kind_of(info) : NetworkFileSystem::none;
}

const char* name_of(NetworkFileSystem kind) {
  switch (kind) {
    case NetworkFileSystem::fuse:
      return "FUSE (GlusterFS and others)";
    case NetworkFileSystem::nfs:
      return "NFS";
    case NetworkFileSystem::smb:
      return "SMB";
    case NetworkFileSystem::none:
      break;
  }
  return "";
}

}  // namespace tndm
