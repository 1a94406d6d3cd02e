// The recorder's benchmark installation: a node whose caller and newest user
// are both unknown to an alias file, so the scan runs to the end and the pair
// is appended; and the recorder's whole pass on it, as main runs it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "board_files.h"
#include "common/alias/alias_file.h"
#include "common/board/user_record.h"
#include "platform/os/clock.h"
#include "platform/screen/console.h"
#include "recorder/recorder_main.h"
#include "support/main_arguments.h"

namespace tndm::bench {

inline const std::string kNewCaller = "NEW CALLER";
inline const std::string kNewUser = "NEW USER";

// Today as YYMMDD, the day a registration writes into its record.
inline std::string today_yymmdd() {
  LocalTime now = tndm::current_clock().now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", now.year % 100, now.month, now.day);
  return text;
}

// A node whose caller and newest user are both unknown to the alias file; the
// newest user registered today, so the recorder takes him as the caller's.
class RecorderBenchBoard {
 public:
  // In a fresh folder under `parent` (the system's temporary folder when empty).
  explicit RecorderBenchBoard(long records, const std::string& parent = "")
      : dir_(parent.empty() ? ScratchDir() : ScratchDir(parent)),
        alias_length_((kHeadRecords + records) * kAliasRecordLength) {
    write_users(dir_ / "USERS", records, kNewUser);
    patch_file(dir_ / "USERS", (records - 1) * kUserRecordLength + 87, today_yymmdd());
    write_aliases(dir_ / "TNDM.NAM", records, "LAST CALLER", "LAST USER");
    write_door_info(dir_ / "PCB1.SYS", kNewCaller);
    write_configuration(dir_ / "TNDM.CFG", dir_.path());
  }

  // The alias file back to its pairs, the log empty.
  void refresh() const {
    cut_file(dir_ / "TNDM.NAM", alias_length_);
    cut_file(dir_ / "CALLERS", 0);
  }

  // The recorder's whole pass, in the node's directory, as main runs it.
  void run_recorder_pass() const {
    if (::chdir(dir_.path().c_str()) != 0) std::exit(3);
    DiscardingConsole quiet;
    set_console(&quiet);
    testing::MainArguments arguments({"tndmlink"});
    std::exit(recorder_main(arguments.argc(), arguments.argv()));
  }

  // Whether the last run scanned to the end and appended the pair.
  bool appended() const {
    std::string alias = read_file(dir_ / "TNDM.NAM");
    std::string pair = alias_record(kNewCaller, kNewUser);
    std::string log = read_file(dir_ / "CALLERS");
    return static_cast<long>(alias.size()) == alias_length_ + kAliasRecordLength &&
           alias.substr(alias_length_, 50) == pair.substr(0, 50) &&
           log == log_lines({"   " + name25(kNewCaller) + "/ " + name25(kNewUser) + " added "});
  }

  const std::string& directory() const { return dir_.path(); }
  std::string alias_path() const { return dir_ / "TNDM.NAM"; }
  std::string users_path() const { return dir_ / "USERS"; }

 private:
  ScratchDir dir_;
  long alias_length_;
};

}  // namespace tndm::bench
