/*
 * Turns a DOS path into a Linux path. Trailing blanks are dropped, backslashes become slashes, and
 * a drive letter is replaced by the folder in TNDM_DRIVE_ plus that letter. When the result names
 * nothing, each component is looked up in its folder ignoring letter case.
 */
#include "platform/files/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/os/os.h"

namespace tndm {
namespace {

bool exists(const std::string& path) {
  struct stat info;
  // lstat is used here, so a dangling symbolic link still counts as present and is not replaced by
  // a case match.
  return ::lstat(path.c_str(), &info) == 0;
}

// Whether `path` names something, links followed, and what.
bool look_up(const std::string& path, struct stat& found) {
  if (os().stat(path.c_str(), &found) == 0) return true;
  // st_mode 0 tells the caller that nothing was found.
  found.st_mode = 0;
  return false;
}

// The entry of `directory` whose name equals `name` ignoring letter case.
std::optional<std::string> find_ignoring_case(const std::string& directory, const std::string& name) {
  // The first match in readdir order wins. Where two entries differ only in case, which one is
  // taken depends on that order.
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> match;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      match = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return match;
}

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

std::optional<std::string> resolve_dos_path(std::string_view dos_path) {
  struct stat found;
  return resolve_dos_path(dos_path, found);
}

std::optional<std::string> resolve_dos_path(std::string_view dos_path, struct stat& found) {
  found.st_mode = 0;
  // DOS ignored blanks at the end of a name, and hand-written configuration
  // lines often have them; kept, they would name another file.
  std::string path(dos_path.substr(0, dos_path.find_last_not_of(' ') + 1));
  for (char& c : path)
    if (c == '\\') c = '/';

  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    std::string variable = "TNDM_DRIVE_";
    variable += static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    const char* root = std::getenv(variable.c_str());
    // An unset or empty variable gives nullopt. Example: "c:\BBS\A.DAT" with TNDM_DRIVE_C=/srv/c
    // becomes /srv/c/BBS/A.DAT.
    if (!root || !*root) return std::nullopt;
    std::string rest = path.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    path = join(root, rest);
  }

  // An empty path is returned unchanged, including an all-blank name, where npos + 1 wraps to 0.
  // So is a path that already exists, links followed.
  if (path.empty() || look_up(path, found)) return path;

  std::vector<std::string> components;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      components.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  components.push_back(current);

  // Empty components from doubled or leading slashes are skipped; a leading slash starts the
  // result at the root.
  std::string resolved = path.front() == '/' ? "/" : "";
  bool matching = true;
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& name = components[i];
    if (name.empty()) continue;
    // Once a component has neither an exact nor a case-insensitive match, matching stops and the
    // rest are joined as typed. A file yet to be created keeps the typed case. "." and ".." are
    // never matched.
    if (matching && name != "." && name != ".." && !exists(join(resolved, name))) {
      if (auto match = find_ignoring_case(resolved, name)) {
        resolved = join(resolved, *match);
        continue;
      }
      matching = false;
    }
    resolved = join(resolved, name);
  }
  // A trailing slash in the input is kept in the result.
  if (!path.empty() && path.back() == '/') resolved += '/';
  return resolved;
}

}  // namespace tndm
