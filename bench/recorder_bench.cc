// The recorder's run when neither the caller's first-board name nor the
// newest USERS record's name has a pair in an alias file of 32767 pairs, so
// the scan runs to the end and appends the pair; against a plain read of the
// alias file, the bytes the scan reads (of the USERS file the recorder reads
// only the last record, so a plain read of both files, shown as well, is no
// fair measure). And the peak memory of the built recorder, tndmlink, with
// 100 and with 32767 records and pairs.
//
// Timed as the door is (door_bench.cc): the recorder's pass (recorder_main,
// as main calls it) in a forked child from the fork to the wait, in turns
// with the plain reads in forked children, best of each. Before each run the
// alias file is cut back to its pairs and the CALLERS log emptied, so every
// run scans the same file and appends the same pair. No goal is set for the
// recorder; the limit catches a scan that has become far slower than the
// reading (a copy of every record, say).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "board_files.h"
#include "child_timing.h"
#include "common/alias_file.h"
#include "common/user_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "recorder/recorder_main.h"
#include "support/main_arguments.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

const std::string kCaller = "NEW CALLER";
const std::string kNewUser = "NEW USER";

// Today as YYMMDD, the day a registration writes into its record.
std::string today_yymmdd() {
  LocalTime now = tndm::current_clock().now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", now.year % 100, now.month, now.day);
  return text;
}

// A node whose caller and newest user are both unknown to the alias file; the
// newest user registered today, so the recorder takes him as the caller's.
class RecorderBenchBoard {
 public:
  explicit RecorderBenchBoard(long records) : alias_length_((kHeadRecords + records) * kAliasRecordLength) {
    write_users(dir_ / "USERS", records, kNewUser);
    patch_file(dir_ / "USERS", (records - 1) * kUserRecordLength + 87, today_yymmdd());
    write_aliases(dir_ / "TNDM.NAM", records, "LAST CALLER", "LAST USER");
    write_door_info(dir_ / "PCB1.SYS", kCaller);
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
    std::string pair = alias_record(kCaller, kNewUser);
    std::string log = read_file(dir_ / "CALLERS");
    return static_cast<long>(alias.size()) == alias_length_ + kAliasRecordLength &&
           alias.substr(alias_length_, 50) == pair.substr(0, 50) &&
           log == log_lines({"   " + name25(kCaller) + "/ " + name25(kNewUser) + " added "});
  }

  const std::string& directory() const { return dir_.path(); }
  std::string alias_path() const { return dir_ / "TNDM.NAM"; }
  std::string users_path() const { return dir_ / "USERS"; }

 private:
  ScratchDir dir_;
  long alias_length_;
};

// The built recorder's own peak memory, the larger of two runs.
long recorder_peak_kib(const RecorderBenchBoard& board) {
  return built_program_peak_kib(
      "tndmlink", board.directory(), [&] { board.refresh(); }, [&] { return board.appended(); },
      "the recorder did not append the pair");
}

}  // namespace

int main() {
  RecorderBenchBoard small(kSmall);
  RecorderBenchBoard large(kLargest);

  // The built program first: its memory, the files into the page cache, the path checked.
  long small_memory = recorder_peak_kib(small);
  long large_memory = recorder_peak_kib(large);

  std::vector<std::string> both = {large.alias_path(), large.users_path()};
  std::vector<std::string> alias = {large.alias_path()};
  auto best = best_child_times_in_turns(
      kRounds, {{[] {}, [&] { plain_read(both); }},
                {[] {}, [&] { plain_read(alias); }},
                {[&] { large.refresh(); }, [&] { large.run_recorder_pass(); }}});
  double plain_both = best[0], plain_alias = best[1], recorder = best[2];
  if (!large.appended()) {
    std::fprintf(stderr, "the recorder's pass did not append the pair\n");
    return 2;
  }

  bool ok = report_ratio("recorder scan and append, 32767 pairs", recorder / plain_alias, 2.5);
  std::printf("%-48s %6.2f x (shown only)\n", "  against reading the alias and USERS files", recorder / plain_both);
  bool flat = report_memory("tndmlink peak memory, 100 -> 32767 records", small_memory, large_memory);
  return ok && flat ? 0 : 1;
}
