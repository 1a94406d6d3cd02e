// What a run that met a fault may leave behind, for each program: the exit
// code 0 or 255, the handler's error line on the screen whenever the run did
// not succeed, and every file either as it was or as a clean run leaves it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_tree.h"

namespace tndm::testing {

struct RunOutcome {
  const FileTree& before;     // the installation the run started on
  const FileTree& reference;  // what a clean run left on a copy of it
  const FileTree& after;      // what this run left
  const ProgramRun& run;

  // A run killed (SIGKILL) at some moment has no ending of its own to judge,
  // only its files.
  bool killed() const;
};

// A list of what is wrong; empty when the outcome is sound. A killed run is
// judged as one that failed at that moment with no error line.
using Judge = std::vector<std::string> (*)(const RunOutcome&);

// The door on the door installation of program_children.h: the CALLERS log
// holds the board's lines, then the clean run's lines up to some point, then
// at most the status 5 line that matches the screen's error line; the USERS
// file and the second PCBOARD.SYS are old or new; the launch batch is old,
// new or emptied; a new PCBOARD.SYS only comes after a new batch.
std::vector<std::string> judge_door(const RunOutcome& outcome);

// The recorder on its node: the alias file old or with the new pair, the
// CALLERS log with the pair's line or the error text on the screen.
std::vector<std::string> judge_recorder(const RunOutcome& outcome);

// The manager's pack of TNDM.NAM (backup TNDM.BAK, marker TNDM.NAM.PACKING):
// without the marker, the alias file as it was (then the backup a prefix of
// it, or missing) or packed (the backup complete); with the marker whole, the
// backup complete and the alias file as it was or a prefix of the packed
// records (after a kill the last of them may be cut short); with a part of
// the marker, the backup complete and the alias file as it was.
std::vector<std::string> judge_pack(const RunOutcome& outcome);

// tndmmgr with a command, TNDM.NAM and its backup TNDM.BAK. The ending: exit
// code 0 and the clean run's files, or exit code 1 with the line "tndmmgr:
// error N (...) while ..." on standard error.
// pack: the files as judge_pack allows them.
std::vector<std::string> judge_command_pack(const RunOutcome& outcome);
// import: the alias file as it was with the first of the imported pairs
// after it, none to all.
std::vector<std::string> judge_command_import(const RunOutcome& outcome);
// A door or a recorder started on a board whose pack was stopped (a marker
// "NAME.PACKING" in the installation): every other file as judge_door or
// judge_recorder has it; the alias file, while the marker is still there, as
// the stopped pack left it or emptied and on its way to the finished file;
// without the marker, finished (the recorder's pair after it, or not yet).
std::vector<std::string> judge_door_finishing_pack(const RunOutcome& outcome);
std::vector<std::string> judge_recorder_finishing_pack(const RunOutcome& outcome);

// `bytes` cut into `length`-byte records; nothing when the last is cut short.
std::optional<std::vector<std::string>> whole_records(const std::string& bytes, size_t length);

}  // namespace tndm::testing
