// A node directory for running the built recorder (tndmlink): its tndM.CFG,
// the first board's PCBOARD.SYS, the second board's USERS file, the alias
// file and the CALLERS log, with builders for their records.
#pragma once

#include <string>
#include <vector>

#include "test_files.h"

namespace tndm::testing {

// `name` blank-filled to 25 bytes.
std::string name25(const std::string& name);
// A 52-byte alias record.
std::string alias_record(const std::string& first, const std::string& second, char lock = 'N', char allow = 'Y');
// The three head records of a set-up alias file.
std::string alias_head_records();
// A 400-byte USERS record holding `name` and filler bytes.
std::string user_record(const std::string& name);
// A 128-byte PCBOARD.SYS whose full_name (bytes 85-109) is `name`.
std::string door_info_for(const std::string& name);
// The recorder's 64-byte log record: the text blank-filled to 62, CR LF.
std::string recorder_log(const std::string& text);

class RecorderBoard {
 public:
  RecorderBoard();

  // Configuration items by number (1-23); all other lines are short words.
  // By default 1 PCBOARD.SYS, 4 USERS, 6 CALLERS, 12 ALIAS.DAT in the node
  // directory, 13 "N", 15 "Y", 23 "0".
  std::vector<std::string> items;
  // Writes tndM.CFG from `items`, only the first `lines` of them, CR LF ends.
  void write_configuration(size_t lines = 23);

  std::string path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& bytes) { write_file(path(name), bytes); }
  std::string read(const std::string& name) const { return read_file(path(name)); }
  const std::string& directory() const { return dir_.path(); }

  // Runs build/bin/tndmlink in the node directory.
  ProgramRun run(const ProgramLimits& limits = {}) const;

 private:
  ScratchDir dir_;
};

}  // namespace tndm::testing
