/*
 * Warns when a board file, or the folder it would be created in, lies on a network file system,
 * and names the mount or volume settings that kind of file system needs for nodes on several
 * machines. required_settings maps each kind to that text, with an empty string for none.
 */
#include "door/network_check.h"

#include "platform/network_file_system.h"

namespace tndm {
namespace {

const char* required_settings(NetworkFileSystem kind) {
  switch (kind) {
    case NetworkFileSystem::fuse:
      return "for GlusterFS the volume options performance.stat-prefetch, performance.write-behind, "
             "performance.quick-read and performance.open-behind off, and every mount made with "
             "--attribute-timeout=0 --entry-timeout=0 --negative-timeout=0 --direct-io-mode=enable";
    case NetworkFileSystem::nfs:
      return "NFSv4 mounted with actimeo=0,lookupcache=none";
    case NetworkFileSystem::smb:
      return "mounted with cache=none";
    case NetworkFileSystem::none:
      break;
  }
  return "";
}

}  // namespace

void warn_of_network_file_system(CheckReport& report, int line, const std::string& resolved_path) {
  NetworkFileSystem kind = network_file_system_at(resolved_path);
  // When the path itself gives none, the test is repeated on its folder part, trailing slash kept,
  // or on "." for a bare name: "/srv/bbs/x.dat" is retried as "/srv/bbs/".
  if (kind == NetworkFileSystem::none) {  // or missing: where it would be made
    const size_t slash = resolved_path.rfind('/');
    kind = network_file_system_at(slash == std::string::npos ? "." : resolved_path.substr(0, slash + 1));
  }
  if (kind == NetworkFileSystem::none) return;
  report.warn(line, resolved_path + " lies on a network file system (" + name_of(kind) +
                        "): nodes on several machines share it safely only with its caches off, as the README "
                        "\"Nodes on several machines\" requires (" + required_settings(kind) +
                        "); the check cannot see how it was mounted");
}

}  // namespace tndm
