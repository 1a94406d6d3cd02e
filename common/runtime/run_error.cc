/*
 * Maps failures to the runtime's error numbers and texts. error_text expands the one error table
 * into a switch, error_from_errno turns an errno value from any file operation into an error
 * number, and open_error refines that mapping for a failed open using the file kind, whether the
 * open was creating the file and whether a folder is missing. raise_errno throws the result as a
 * RunError.
 */
#include "common/runtime/run_error.h"

#include <cerrno>

#include "common/runtime/file_access.h"

namespace tndm {

const char* error_text(int number) {
  switch (number) {
// Each table row becomes "case number: return text;", so the cases always match the constants in
// namespace error.
#define TNDM_ERROR_CASE(n, name, text) \
  case n:                              \
    return text;
    TNDM_ERROR_TABLE(TNDM_ERROR_CASE)
#undef TNDM_ERROR_CASE
  }
  return "Unprintable error";
}

int error_from_errno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return error::file_not_found;
    case ENOTDIR:
    case ELOOP:
      return error::path_not_found;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::disk_full;
    case EMFILE:
    case ENFILE:
      return error::too_many_files;
    case EWOULDBLOCK:
    case ETXTBSY:
      return error::permission_denied;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case EEXIST:
      return error::path_file_access_error;
    case ENAMETOOLONG:
    case EBADF:
      return error::bad_file_name_or_number;
    case ENOMEDIUM:
      return error::disk_not_ready;
    case EMEDIUMTYPE:
      return error::disk_media_error;
    default:
      return error::device_io_error;
  }
}

// The RunError carries only the number, with an empty detail.
[[noreturn]] void raise_errno(int errno_value) { throw RunError(error_from_errno(errno_value)); }

int open_error(int errno_value, FileKind kind, bool creating, bool folder_missing) {
  // A missing folder takes priority over everything else, so ENOENT with folder_missing gives 76
  // rather than 53.
  if ((errno_value == ENOENT || errno_value == ENOTDIR) && folder_missing) return error::path_not_found;
  switch (errno_value) {
    case EMFILE:
    case ENFILE:
    case EWOULDBLOCK:
      return error_from_errno(errno_value);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENXIO:
    case ENODEV:
    // Unlike error_from_errno, which gives 70 for ETXTBSY, an open reports 75 here.
    case ETXTBSY:  // of an open, a refusal of the file itself, not a lock
      return error::path_file_access_error;
  }
  if (creating) {
    // After the shared cases, for example ENOSPC on a creating open gives 67, while EEXIST gives
    // 75.
    if (kind == FileKind::text_output || errno_value == ENOSPC || errno_value == EDQUOT) return error::too_many_files;
    return error::path_file_access_error;
  }
  // Text input reaching this point gives 53 whatever the errno was, including ENOENT or EIO.
  if (kind == FileKind::text_input) return error::file_not_found;
  return error_from_errno(errno_value);
}

}  // namespace tndm
