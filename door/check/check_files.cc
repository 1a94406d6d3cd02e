/*
 * Checks one configured file name against the open the door would perform, recording warnings and
 * failures in a CheckReport. check_file first trims trailing blanks as DOS does, then maps the DOS
 * path to a host path, and then probes the entry. It lets judge_open decide the outcome and builds
 * the message from problem_of, state_of and consequence. The returned FileCheck holds the probe, a
 * one-line verdict and whether the run can use the file.
 */
#include "door/check/check_files.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include "common/runtime/run_error.h"
#include "door/check/network_check.h"
#include "platform/files/dos_path.h"

namespace tndm {
namespace {

std::string name_used(std::string_view value) {
  // DOS ignored blanks at the end of a file name, and so does the door.
  size_t end = value.find_last_not_of(' ');
  // A value made only of blanks gives "", which check_file reports as no file name.
  return std::string(value.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string consequence(const FileUse& use, int error_number) {
  std::string text = std::string(use.runs) + " would end with error " + std::to_string(error_number) + " (" +
                     error_text(error_number) + ") at line " + std::to_string(use.location);
  if (use.failure_note) text += std::string(", ") + use.failure_note;
  return text;
}

// What stands in the way of an open that fails for `cause`, in words.
std::string problem_of(const FileProbe& probe, int cause, const FileUse& use) {
  switch (cause) {
    case EISDIR:
      return "is a folder";
    case ENODEV:
      return "is a FIFO, a socket or a device, not a file";
    case ELOOP:
      return "leads into a loop of symbolic links";
    case ENAMETOOLONG:
      return "is a name longer than the file system takes";
    case EACCES:
    case EPERM:
      // The EACCES and EPERM checks that match nothing break out to the generic strerror text
      // below.
      if (probe.type == EntryType::missing) return "is missing and its folder does not let the door create it";
      if (use.reads && !probe.readable) return "cannot be read";
      if (use.writes && !probe.writable) return "cannot be written";
      break;
    case ENOENT:
    case ENOTDIR:
      if (!probe.folder_exists) return "lies in a folder that does not exist";
      if (use.kind == FileKind::text_input) return "is missing";
      return "is a symbolic link into a folder that does not exist";
    // A cause of 0 means the open itself would succeed, but the run cannot do without the missing
    // file's contents.
    case 0:
      return "is missing";
  }
  return "cannot be opened (" + std::string(std::strerror(cause)) + ")";
}

std::string state_of(const FileProbe& probe, const FileUse& use) {
  std::string access = use.reads && use.writes ? "readable and writable" : use.reads ? "readable" : "writable";
  switch (probe.type) {
    case EntryType::regular:
      return std::to_string(probe.size) + " bytes, " + access;
    case EntryType::null_device:
      return "the null device";
    case EntryType::directory:
      return "a folder";
    case EntryType::special:
      return "not a file";
    case EntryType::missing:
      break;
  }
  // A missing entry is described as created empty only when its absence is not an error for this
  // use.
  return use.missing_error ? "missing" : "missing, created empty when the door opens it";
}

}  // namespace

FileCheck check_file(CheckReport& report, int line, std::string_view value, const FileUse& use) {
  FileCheck check;
  std::string name = name_used(value);
  if (name.size() < value.size())
    report.warn(line, "trailing blank in " + visible(value) + ": DOS ignores it, so the door looks up " +
                          visible(name));
  if (!value.empty() && value.front() == ' ')
    report.warn(line, "leading blank in " + visible(value) + ": the name is looked up with the blank in front");
  if (name.empty()) {
    report.fail(line, "no file name: " + consequence(use, error::bad_file_name_or_number));
    check.verdict = "no file name";
    return check;
  }
  std::optional<std::string> resolved = resolve_dos_path(name);
  if (!resolved) {
    // The variable name comes from the upper-cased first character, so "d:\DATA" names
    // TNDM_DRIVE_D and the message shows "d:".
    std::string variable = std::string("TNDM_DRIVE_") + static_cast<char>(std::toupper(name[0]));
    report.fail(line, "drive " + name.substr(0, 2) + " has no " + variable + " variable: " +
                          consequence(use, error::path_not_found));
    check.verdict = "drive " + name.substr(0, 2) + " not mapped (" + variable + " is not set)";
    return check;
  }
  check.probe = probe_file(*resolved);
  warn_of_network_file_system(report, line, *resolved);
  const std::string shown = readable(*resolved);
  check.verdict = shown + ": " + state_of(check.probe, use);
  // The door's own open decides; a missing file it would create fails only
  // when the run cannot do without its contents.
  const OpenOutcome outcome = judge_open(name, use.kind, use.access);
  int error_number = outcome.error_number;
  // An open that would succeed only by creating the file fails with the use's missing_error, and a
  // value of 0 there means no failure.
  if (error_number == 0 && outcome.would_create) error_number = use.missing_error;
  if (error_number != 0) {
    // When the open itself succeeds, no errno applies, so problem_of receives 0 and says "is
    // missing".
    const int cause = outcome.error_number ? outcome.cause : 0;
    std::string text = shown + " " + problem_of(check.probe, cause, use) + ": " + consequence(use, error_number);
    const bool missing = cause == 0 || cause == ENOENT || cause == ENOTDIR;
    // The missing note is added only when the failure comes from absence and the probe confirms
    // that nothing is there.
    if (missing && check.probe.type == EntryType::missing && use.missing_note)
      text += "; " + std::string(use.missing_note);
    report.fail(line, text);
    return check;
  }
  check.usable = true;
  // A file the door would create still passes, but the note is given as a warning.
  if (outcome.would_create && use.missing_note) report.warn(line, shown + " is missing: " + use.missing_note);
  return check;
}

}  // namespace tndm
