// The manager's one run as a model of the alias file it edits: the current
// record, its fields and the changes pending for it. The full screen
// (manager/screen/screen_state.h) shows it and reads its commands; the
// command line (manager/command/command_run.h) runs one command on it.
#pragma once

#include <string>

#include "common/alias/alias_file.h"
#include "common/board/configuration.h"

namespace tndm {

// The configuration is read on channel 1 and closed before the alias file
// takes the same channel for the rest of the run; the pack's backup uses 2.
inline constexpr int kConfigurationChannel = 1;
inline constexpr int kAliasChannel = 1;
inline constexpr int kBackupChannel = 2;

struct ManagerState {
  // Where the run is, for the error exit; set through ErrorLocation.
  long location = 0;

  // The configuration file as given: tndM.CFG in the current directory
  // unless the command line names another.
  std::string configuration_path = kSuiteConfigurationName;
  Configuration configuration;  // only alias_file is used
  // Its record_count() is the manager's count of records: taken from the
  // file's length at open and again before every command, so that pairs
  // recorders and commands append while the screen is open are reached,
  // found and changed like any other.
  AliasFile alias;

  long current_record = 1;
  // The fields of the current record as last read (25, 25, 1 and 1 bytes).
  AliasRecord current;
  bool changed = false;
  bool reload = false;
  // Names an edit or a delete leaves for the write that follows it; empty
  // when there is none.
  std::string pending_first_name;
  std::string pending_second_name;
  std::string command_entry;
};

// Reads record current_record into the current fields. A record number
// below 1 fails with 63; past the end of the file the fields hold 0x00 bytes.
void read_current(ManagerState& state);

// Puts the pending names (blank-filled to 25) into the current fields and
// writes the record as record current_record; clears changed and the pending
// names. A name over 25 bytes fails with 5 and writes nothing.
void write_current(ManagerState& state);

}  // namespace tndm
