// A node directory for running the built recorder (tndmlink): its tndM.CFG
// and the files it names (the first board's PCBOARD.SYS, the second board's
// USERS file, the alias file, the CALLERS log), built with
// support/board_builders.h.
#pragma once

#include <string>

#include "board_builders.h"
#include "built_programs.h"
#include "test_files.h"

namespace tndm::testing {

class RecorderBoard {
 public:
  // Configuration items by number (1-23), recorder_items() to start with: 1
  // PCBOARD.SYS, 4 USERS, 6 CALLERS, 12 ALIAS.DAT in the node directory, 13
  // "N", 15 "Y", 23 "0", the other lines short words.
  ConfigurationItems items = recorder_items();
  // Writes tndM.CFG from `items`, only the first `lines` of them, CR LF ends.
  void write_configuration(size_t lines = 23);

  std::string path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& bytes) { write_file(path(name), bytes); }
  std::string read(const std::string& name) const { return read_file(path(name)); }
  const std::string& directory() const { return dir_.path(); }

  // Runs build/bin/tndmlink in the node directory, the clock starting at
  // `fake_time`, within `limits`.
  ProgramRun run(const std::string& fake_time = kFakeTime, const ProgramLimits& limits = {}) const;
  ProgramRun run(const ProgramLimits& limits) const { return run(kFakeTime, limits); }

 private:
  ScratchDir dir_;
};

}  // namespace tndm::testing
