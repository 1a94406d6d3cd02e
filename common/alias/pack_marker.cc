#include "common/alias/pack_marker.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_type.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

constexpr std::string_view kMarkerSuffix = ".PACKING";
constexpr std::string_view kLineEnd = "\r\n";

std::string resolved(std::string_view path) {
  auto on_disk = resolve_dos_path(path);
  if (!on_disk) throw RunError(error::path_not_found);
  return *on_disk;
}

// The folder part of a resolved path, with its closing slash; "" for the
// current folder.
std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string own_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new or removed name is on the disk only once its folder is synced too.
void sync_folder(const std::string& path) {
  std::string folder = folder_of(path);
  int fd = os().open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) raise_errno(errno);
  // Some file systems cannot sync a folder (EINVAL); they keep their entries
  // without being asked.
  int synced = os().fsync(fd);
  int sync_errno = errno;
  os().close(fd);
  if (synced != 0 && sync_errno != EINVAL) raise_errno(sync_errno);
}

void write_all(int fd, std::string_view bytes) {
  off_t offset = 0;
  while (!bytes.empty()) {
    ssize_t written = os().pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) raise_errno(written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(written);
    offset += written;
  }
}

// The longest text a marker holds is far below this; more is no marker of
// this suite, and a marker that is a link to an endless device is not read
// for ever.
constexpr size_t kMarkerBound = 512;

constexpr std::string_view kRestoreWord = "RESTORE ";

// The marker's path beside `alias_file`, as the file system knows it.
std::string pack_marker_path(std::string_view alias_file) {
  return resolved(alias_file) + std::string(kMarkerSuffix);
}

// The text of the marker for `change`.
std::string marker_text(std::string_view alias_file, MarkedChange change) {
  std::string text = own_name(resolved(backup_name(alias_file))) + std::string(kLineEnd);
  return change == MarkedChange::restore ? std::string(kRestoreWord) + text : text;
}

[[noreturn]] void refuse_marker(const std::string& path, const std::string& why) {
  throw RunError(error::path_file_access_error,
                 "the marker " + path + " " + why + ": nothing was rewritten; remove the marker once the alias file " +
                     "is whole again");
}

// Opens the marker for reading, never waiting on what its path leads to; a
// path that leads to no file is refused with 75.
int open_marker(const std::string& path) {
  int fd = -1;
  int refusal = open_without_waiting(path.c_str(), O_RDONLY | O_CLOEXEC, 0, fd);
  if (refusal == 0) {
    struct stat info;
    refusal = os().fstat(fd, &info) != 0 ? errno : file_type_refusal(info);
    if (refusal != 0) os().close(fd);
  }
  if (refusal == EISDIR || refusal == ENODEV) refuse_marker(path, "is no file (a folder, a FIFO or a device)");
  if (refusal != 0) raise_errno(refusal);
  return fd;
}

// At most kMarkerBound + 1 bytes of the marker.
std::string read_bounded(const std::string& path) {
  int fd = open_marker(path);
  std::string bytes;
  char block[kMarkerBound + 1];
  while (bytes.size() <= kMarkerBound) {
    ssize_t n = os().pread(fd, block, kMarkerBound + 1 - bytes.size(), static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int cause = errno;
      os().close(fd);
      raise_errno(cause);
    }
    if (n == 0) break;
    bytes.append(block, n);
  }
  os().close(fd);
  return bytes;
}

// The marker's bytes for a message: printable ASCII as it is, the rest as \xNN.
std::string shown(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (unsigned char c : bytes.substr(0, 80)) {
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      text += "\\x";
      text += digits[c >> 4];
      text += digits[c & 15];
    }
  }
  return text + (bytes.size() > 80 ? "...\"" : "\"");
}

}  // namespace

std::string backup_name(std::string_view alias_file) {
  // Blanks at the end are no part of the name, as for every file name.
  alias_file = alias_file.substr(0, alias_file.find_last_not_of(' ') + 1);
  // Only the file's own name counts: a dot in a folder's name would put the
  // backup in another folder, over whatever file has that name there.
  size_t name_start = alias_file.find_last_of("/\\");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  size_t dot = alias_file.find('.', name_start);
  if (dot == std::string_view::npos) return std::string(alias_file) + ".BAK";
  return std::string(alias_file.substr(0, dot + 1)) + "BAK";
}

bool is_own_backup(std::string_view alias_file) {
  alias_file = alias_file.substr(0, alias_file.find_last_not_of(' ') + 1);
  return upper_case(backup_name(alias_file)) == upper_case(alias_file);
}

bool pack_marker_present(std::string_view alias_file) {
  struct stat info;
  if (os().stat(pack_marker_path(alias_file).c_str(), &info) == 0) return true;
  if (errno == ENOENT) return false;
  raise_errno(errno);
}

void make_pack_marker(std::string_view alias_file, MarkedChange change) {
  const std::string path = pack_marker_path(alias_file);
  const std::string text = marker_text(alias_file, change);
  int fd = -1;
  if (int cause = open_without_waiting(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666, fd))
    raise_errno(cause);
  try {
    struct stat info;
    if (os().fstat(fd, &info) != 0) raise_errno(errno);
    // Made by this program, so a regular file; anything else was put there.
    if (!S_ISREG(info.st_mode)) raise_errno(ENODEV);
    write_all(fd, text);
    if (os().fsync(fd) != 0) raise_errno(errno);
    int closed = os().close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR) raise_errno(errno);
    sync_folder(path);
  } catch (const RunError&) {
    // The alias file is not touched yet, so the change simply did not happen:
    // no marker may ask the next program to finish it.
    if (fd >= 0) os().close(fd);
    os().unlink(path.c_str());
    throw;
  }
}

MarkedChange read_pack_marker(std::string_view alias_file) {
  const std::string path = pack_marker_path(alias_file);
  struct stat info;
  if (os().stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return MarkedChange::none;
    raise_errno(errno);
  }
  const std::string text = read_bounded(path);
  if (is_own_backup(alias_file))
    refuse_marker(path, "lies beside an alias file whose name ends in .BAK, which would be its own backup");
  // Letter case does not count, as in every name: the backup is found as
  // DOS found it, whatever case the marker was written in.
  const std::string seen = upper_case(text);
  for (MarkedChange change : {MarkedChange::pack, MarkedChange::restore}) {
    const std::string expected = upper_case(marker_text(alias_file, change));
    if (seen == expected) return change;
    if (seen.size() < expected.size() && expected.starts_with(seen)) return MarkedChange::unmade;
  }
  refuse_marker(path, "holds " + shown(text) + ", which names no backup of this alias file (the backup is " +
                          resolved(backup_name(alias_file)) + ")");
}

void remove_pack_marker(std::string_view alias_file) {
  const std::string path = pack_marker_path(alias_file);
  if (os().unlink(path.c_str()) != 0 && errno != ENOENT) raise_errno(errno);
  sync_folder(path);
}

}  // namespace tndm
