// For `tndm --check`: what the door meets when it opens the file that a
// configuration line names, found by the door's own lookup and open
// (judge_open, common/runtime/file_access.h) without creating, changing or holding
// anything.
#pragma once

#include <string>
#include <string_view>

#include "common/runtime/file_access.h"
#include "door/check/check_report.h"
#include "platform/files/file_probe.h"

namespace tndm {

// How the door uses a file.
struct FileUse {
  FileKind kind = FileKind::byte;  // as the door opens it
  Access access = Access::unspecified;
  bool reads = false;
  bool writes = false;
  // 0: a missing file is created empty when the door opens it. Otherwise the
  // error a run meets when the file is missing.
  int missing_error = 0;
  // Said when the file is missing: as a warning when it is created, after
  // the failure otherwise. nullptr: nothing more to say.
  const char* missing_note = nullptr;
  long location = 0;       // the door's error location for the open
  const char* runs = "";   // the runs that open it: "every run", "a new user's run"
  const char* failure_note = nullptr;  // said after any failure
};

struct FileCheck {
  std::string verdict;  // "PCB2/USERS: 3 records ..." as the item's line shows it
  FileProbe probe;
  bool usable = false;  // the door can open it as it needs
};

// Looks the name on `line` up as the door does: blanks at its end dropped (a
// warning says so), then the DOS name resolved. Reports each blank at either
// end, a drive letter without its TNDM_DRIVE_ variable, and whatever would
// make the open fail (with the error number and location the door would
// report) as findings of `line`. Opens nothing and never throws.
FileCheck check_file(CheckReport& report, int line, std::string_view value, const FileUse& use);

}  // namespace tndm
