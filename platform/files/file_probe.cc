/*
 * Looks at paths without opening them, through stat, lstat, readlink and effective-user access
 * checks from the os() table. probe_file fills a FileProbe in two steps: the folder's existence
 * and write rights first, then, only when the path itself stats, its type, its size for regular
 * files and its read and write rights. creation_refusal follows symbolic links by hand to predict
 * the errno an O_CREAT open would get. Each of them finds the folder through folder_of.
 */
#include "platform/files/file_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files/file_type.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

// Cuts at the last slash: "/a/b" gives "/a", "/x" gives "/", and a bare "name" gives ".".
std::string folder_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

EntryType type_of(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return EntryType::regular;
  if (S_ISDIR(info.st_mode)) return EntryType::directory;
  if (is_null_device(info)) return EntryType::null_device;
  return EntryType::special;
}

}  // namespace

bool folder_exists(const std::string& path) {
  struct stat info;
  return os().stat(folder_of(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int creation_refusal(const std::string& path) {
  constexpr int kMostLinks = 40;  // as the kernel follows them
  std::string entry = path;
  // Runs at most 41 lstat rounds; a chain of more links ends in ELOOP.
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info;
    if (os().lstat(entry.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      // Nothing by this name: the create makes it, in its folder.
      struct stat folder;
      if (os().stat(folder_of(entry).c_str(), &folder) != 0) return errno;
      if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
      // The folder needs write rights to take the new entry and search rights to be passed
      // through.
      return os().eaccess(folder_of(entry).c_str(), W_OK | X_OK) == 0 ? 0 : EACCES;
    }
    if (!S_ISLNK(info.st_mode)) return 0;  // there after all: nothing to create
    char target[PATH_MAX];
    const ssize_t length = os().readlink(entry.c_str(), target, sizeof target);
    if (length < 0) return errno;
    const std::string pointed(target, static_cast<size_t>(length));
    // A relative target counts from the link's own folder: a link "/d/l" to "x" continues at
    // "/d/x".
    entry = pointed[0] == '/' ? pointed : folder_of(entry) + "/" + pointed;
  }
  return ELOOP;
}

FileProbe probe_file(const std::string& path) {
  FileProbe probe;
  std::string folder = folder_of(path);
  struct stat info;
  probe.folder_exists = folder_exists(path);
  // Creating a file needs to write into the folder and to pass through it.
  probe.folder_writable = probe.folder_exists && os().eaccess(folder.c_str(), W_OK | X_OK) == 0;
  // On an empty path or a failed stat, the type stays missing and the rights stay false, while
  // both folder fields are already set.
  if (path.empty() || os().stat(path.c_str(), &info) != 0) return probe;
  probe.type = type_of(info);
  if (probe.type == EntryType::regular) probe.size = info.st_size;
  probe.readable = os().eaccess(path.c_str(), R_OK) == 0;
  probe.writable = os().eaccess(path.c_str(), W_OK) == 0;
  return probe;
}

}  // namespace tndm
