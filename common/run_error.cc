/*
 * Maps error numbers to message texts and errno values to error numbers. error_text expands
 * TNDM_ERROR_TABLE into one switch case per entry, so the table alone defines the texts, and any
 * other number gives "Unprintable error". error_from_errno folds errno values into these numbers,
 * and every unlisted errno becomes device_io_error.
 */
#include "common/run_error.h"

#include <cerrno>

namespace tndm {

const char* error_text(int number) {
  switch (number) {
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

}  // namespace tndm
