// Error numbers of the file and text runtime, and the exception that carries
// one to a program's single error handler.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace tndm {

// One table: number, constant, text shown by the fatal report.
#define TNDM_ERROR_TABLE(X)                                  \
  X(5, illegal_function_call, "Illegal function call")       \
  X(6, overflow, "Overflow")                                 \
  X(50, field_overflow, "FIELD overflow")                    \
  X(52, bad_file_name_or_number, "Bad file name or number")  \
  X(53, file_not_found, "File not found")                    \
  X(54, bad_file_mode, "Bad file mode")                      \
  X(55, file_already_open, "File already open")              \
  X(57, device_io_error, "Device I/O error")                 \
  X(61, disk_full, "Disk full")                              \
  X(62, input_past_end, "Input past end of file")            \
  X(63, bad_record_number, "Bad record number")              \
  X(67, too_many_files, "Too many files")                    \
  X(70, permission_denied, "Permission denied")              \
  X(71, disk_not_ready, "Disk not ready")                    \
  X(72, disk_media_error, "Disk-media error")                \
  X(75, path_file_access_error, "Path/File access error")    \
  X(76, path_not_found, "Path not found")

namespace error {
#define TNDM_ERROR_CONSTANT(number, name, text) inline constexpr int name = number;
TNDM_ERROR_TABLE(TNDM_ERROR_CONSTANT)
#undef TNDM_ERROR_CONSTANT
}  // namespace error

// The text of an error number, as the fatal report shows it; "Unprintable error"
// for a number outside the table.
const char* error_text(int number);

// A failure of a runtime operation. The program that catches it knows where it
// was (its stage or line number) and reports both.
class RunError : public std::exception {
 public:
  explicit RunError(int number) : number_(number) {}
  // A failure the error number alone does not explain: `detail` says what
  // the sysop must know (which file, and why), and is shown with the number.
  RunError(int number, std::string detail) : number_(number), detail_(std::move(detail)) {}
  int number() const { return number_; }
  const std::string& detail() const { return detail_; }
  const char* what() const noexcept override { return error_text(number_); }

 private:
  int number_;
  std::string detail_;
};

// The error number for an errno value from a file operation: a missing
// directory 76, no space 61, too many files 67, a lock of another program 70
// (EWOULDBLOCK, as the platform layer reports a wait for one that ran out),
// refused otherwise 75, a missing file 53, an I/O error 57.
int error_from_errno(int errno_value);

// Throws the RunError for a failed system call's errno.
[[noreturn]] void raise_errno(int errno_value);

enum class FileKind;  // common/runtime/file_access.h

// The error number for a failed open of a file, as the DOS open reported it.
// `creating`: the open that failed was the one creating a missing file;
// `folder_missing`: a folder on the path does not exist (only looked at for
// ENOENT and ENOTDIR, which then give 76). Too many open files 67; another
// program's lock 70; refused (no permission, a directory, a device) 75. A
// failed creation otherwise gives 67 for text output or a full directory and
// 75 for anything else; text input of a missing file 53; the rest as
// error_from_errno.
int open_error(int errno_value, FileKind kind, bool creating, bool folder_missing);

}  // namespace tndm
