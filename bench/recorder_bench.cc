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
#include "recorder_board.h"

using namespace tndm;
using namespace tndm::bench;

namespace {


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
