/*
 * Warns when a file the door uses lies on a network file system. The first time each kind is met
 * in the process, it names the cache settings that kind needs; after that, it points back to them.
 * A missing file is judged by the folder it would be made in.
 */
#include "door/check/network_check.h"

#include <set>
#include <string>

#include "platform/files/network_file_system.h"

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
  // NetworkFileSystem::none has no settings, and the caller returns before it could ask.
  return "";
}

}  // namespace

void warn_of_network_file_system(CheckReport& report, int line, const std::string& resolved_path) {
  NetworkFileSystem kind = network_file_system_at(resolved_path);
  // A path that is missing, or local, is tried again on its folder.
  if (kind == NetworkFileSystem::none) {  // or missing: where it would be made
    const size_t slash = resolved_path.rfind('/');
    // The folder keeps its trailing slash ("/a/b/" from "/a/b/f"); a bare name is judged by the
    // current folder.
    kind = network_file_system_at(slash == std::string::npos ? "." : resolved_path.substr(0, slash + 1));
  }
  if (kind == NetworkFileSystem::none) return;
  std::string text = resolved_path + " lies on a network file system (" + name_of(kind) + ")";
  // The settings are named once for each kind of file system; one check
  // reads one configuration, so what it has named is per run.
  static std::set<NetworkFileSystem> named;
  // The set lives for the whole process; insert's second is true only for a kind's first file.
  if (named.insert(kind).second)
    text += ": nodes on several machines share it safely only with its caches off, as the README \"Nodes on "
            "several machines\" requires (" + std::string(required_settings(kind)) +
            "); the check cannot see how it was mounted";
  else
    text += ", with the cache settings named above";
  report.warn(line, text);
}

}  // namespace tndm
