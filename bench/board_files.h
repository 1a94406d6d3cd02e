// A two-board installation for the benchmarks: USERS and alias files of any
// size whose wanted record is the last one, the first board's PCBOARD.SYS of
// a local caller, the PWRD file and the configuration, each record built by
// the tests' board builders (support/board_builders.h). Files are written in
// a stream, so the benchmark process itself never holds them in memory (its
// size is where a forked child's peak memory starts).
#pragma once

#include <string>

#include "support/board_builders.h"
#include "support/test_files.h"

namespace tndm::bench {

// The USERS record of `name` over blanks: level 20, last on 4 March 2024 (so
// a door run on any later day is his first call of the day), nothing
// downloaded today.
std::string user_record_bytes(const std::string& name);

// record 1 SYSOP, records 2 to records - 1 "USER n", the last one `last_name`.
void write_users(const std::string& path, long records, const std::string& last_name);

// The three head records and `pairs` pairs "CALLER n" -> "USER n", the last
// pair `last_first` -> `last_second`, unlocked and allowed.
void write_aliases(const std::string& path, long pairs, const std::string& last_first,
                   const std::string& last_second);

// A 128-byte PCBOARD.SYS of blanks with the fields of `name` calling at the
// console (port 0, "Local").
void write_door_info(const std::string& path, const std::string& name);

// The door installation's 23 configuration lines with every file in `dir`
// (PCB1.SYS, PCB2.SYS, USERS, PWRD, CALLERS, TNDM.NAM and the flag files).
void write_configuration(const std::string& path, const std::string& dir);

// Writes `bytes` at byte `offset` of the existing file.
void patch_file(const std::string& path, long offset, const std::string& bytes);
// Cuts the file to `length` bytes (makes it, empty, when missing).
void cut_file(const std::string& path, long length);

// The tests' builders, scratch directories and whole-file reads and writes.
using testing::alias_record;
using testing::log_lines;
using testing::name25;
using testing::pwrd_file;
using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

}  // namespace tndm::bench
