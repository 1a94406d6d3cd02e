#include "common/pack_marker.h"

#include <cerrno>

#include "common/run_error.h"
#include "platform/dos_path.h"
#include "platform/os.h"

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

// Opened without waiting: a FIFO put where the marker belongs must not hold
// a program up.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

std::string read_all(const std::string& path) {
  int fd = os().open(path.c_str(), kReadFlags, 0);
  if (fd < 0) raise_errno(errno);
  std::string bytes;
  char block[512];
  for (;;) {
    ssize_t n = os().pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()));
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

// The marker's path beside `alias_file`, as the file system knows it.
std::string pack_marker_path(std::string_view alias_file) {
  return resolved(alias_file) + std::string(kMarkerSuffix);
}

}  // namespace

bool pack_marker_present(std::string_view alias_file) {
  int fd = os().open(pack_marker_path(alias_file).c_str(), kReadFlags, 0);
  if (fd < 0 && errno == ENOENT) return false;
  if (fd < 0) raise_errno(errno);
  os().close(fd);
  return true;
}

void make_pack_marker(std::string_view alias_file, std::string_view backup_file) {
  const std::string path = pack_marker_path(alias_file);
  const std::string text = own_name(resolved(backup_file)) + std::string(kLineEnd);
  int fd = os().open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) raise_errno(errno);
  try {
    write_all(fd, text);
    if (os().fsync(fd) != 0) raise_errno(errno);
    int closed = os().close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR) raise_errno(errno);
    sync_folder(path);
  } catch (const RunError&) {
    // The alias file is not touched yet, so the pack simply did not happen:
    // no marker may ask the next program to finish it.
    if (fd >= 0) os().close(fd);
    os().unlink(path.c_str());
    throw;
  }
}

std::string marked_backup(std::string_view alias_file) {
  const std::string path = pack_marker_path(alias_file);
  std::string text = read_all(path);
  if (text.size() <= kLineEnd.size() || !text.ends_with(kLineEnd)) return "";
  std::string name = text.substr(0, text.size() - kLineEnd.size());
  if (name.find_first_of(std::string_view("/\r\n\0", 4)) != std::string::npos) return "";
  return folder_of(path) + name;
}

void remove_pack_marker(std::string_view alias_file) {
  const std::string path = pack_marker_path(alias_file);
  if (os().unlink(path.c_str()) != 0 && errno != ENOENT) raise_errno(errno);
  sync_folder(path);
}

}  // namespace tndm
