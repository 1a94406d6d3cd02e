/*
 * Checks one file name from a configuration line for the `--check` report. The name is trimmed of
 * trailing blanks as DOS would, its drive is mapped to a host path, and the entry there is probed
 * and tested for a network file system. obstacle picks the first condition that would make the
 * door's open fail, with the error it would give, and consequence words that failure from the
 * FileUse's description of the run. state_of gives the one-line verdict. check_file returns a
 * FileCheck whose usable flag is set only when no obstacle stands in the way.
 */
#include "door/check_files.h"

#include <cctype>
#include <optional>

#include "common/run_error.h"
#include "door/network_check.h"
#include "platform/dos_path.h"

namespace tndm {
namespace {

// Keeps everything up to the last non-blank, so "A:X.DAT  " gives "A:X.DAT". An empty or all-blank
// value gives an empty name, because npos maps to a length of 0.
std::string name_used(std::string_view value) {
  // DOS ignored blanks at the end of a file name, and so does the door.
  size_t end = value.find_last_not_of(' ');
  return std::string(value.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// Builds text such as "<runs> would end with error N (<text>) at line L". The use's failure_note
// is added after a comma when it has one.
std::string consequence(const FileUse& use, int error_number) {
  std::string text = std::string(use.runs) + " would end with error " + std::to_string(error_number) + " (" +
                     error_text(error_number) + ") at line " + std::to_string(use.location);
  if (use.failure_note) text += std::string(", ") + use.failure_note;
  return text;
}

// What stands in the way of the open, with the error it gives; nullopt when
// nothing does.
struct Obstacle {
  std::string problem;
  int error_number;
};

// Folders and special entries always fail. A regular file or the null device fails only for an
// access the use needs and lacks, and reads are checked before writes. A missing entry fails first
// on a missing folder, then on the use's own missing_error, and only then on a folder the door
// cannot create the file in.
std::optional<Obstacle> obstacle(const FileProbe& probe, const FileUse& use) {
  switch (probe.type) {
    case EntryType::directory:
      return Obstacle{"is a folder", error::path_file_access_error};
    case EntryType::special:
      return Obstacle{"is a FIFO, a socket or a device, not a file", error::path_file_access_error};
    case EntryType::null_device:
    case EntryType::regular:
      if (use.reads && !probe.readable) return Obstacle{"cannot be read", error::path_file_access_error};
      if (use.writes && !probe.writable) return Obstacle{"cannot be written", error::path_file_access_error};
      return std::nullopt;
    case EntryType::missing:
      if (!probe.folder_exists) return Obstacle{"lies in a folder that does not exist", error::path_not_found};
      if (use.missing_error) return Obstacle{"is missing", use.missing_error};
      if (!probe.folder_writable)
        return Obstacle{"is missing and its folder does not let the door create it", error::path_file_access_error};
      return std::nullopt;
  }
  return std::nullopt;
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
  return use.missing_error ? "missing" : "missing, created empty when the door opens it";
}

}  // namespace

// The blank warnings come before the name tests, so a value of only blanks gets both the
// trailing-blank warning and the no-file-name failure. Each early return leaves usable false.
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
    // The drive is shown as the name's first two characters, and the variable is named from the
    // first one upper-cased: "c:X" names TNDM_DRIVE_C.
    std::string variable = std::string("TNDM_DRIVE_") + static_cast<char>(std::toupper(name[0]));
    report.fail(line, "drive " + name.substr(0, 2) + " has no " + variable + " variable: " +
                          consequence(use, error::path_not_found));
    check.verdict = "drive " + name.substr(0, 2) + " not mapped (" + variable + " is not set)";
    return check;
  }
  check.probe = probe_file(*resolved);
  // The network warning is given whether or not an obstacle is found afterwards.
  warn_of_network_file_system(report, line, *resolved);
  check.verdict = *resolved + ": " + state_of(check.probe, use);
  if (auto in_the_way = obstacle(check.probe, use)) {
    std::string text = *resolved + " " + in_the_way->problem + ": " + consequence(use, in_the_way->error_number);
    // The use's missing_note is added only to a failure for a missing entry.
    if (check.probe.type == EntryType::missing && use.missing_note) text += "; " + std::string(use.missing_note);
    report.fail(line, text);
    return check;
  }
  check.usable = true;
  // A missing file the door can create still passes, but its note is given as a warning.
  if (check.probe.type == EntryType::missing && use.missing_note)
    report.warn(line, *resolved + " is missing: " + use.missing_note);
  return check;
}

}  // namespace tndm
