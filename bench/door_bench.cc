// The door's hand-off run for a caller whose pair is the last of an alias
// file of 32767 pairs and whose account is the last of a USERS file of 32767
// records, so both scans run to the end; against a plain read of the same two
// files. And the peak memory of the built door, tndm, with 100 and with 32767
// records and pairs.
//
// How it is timed: the door's pass (door_main, as main calls it) runs in a
// forked child, timed from the fork to the wait, and so does the plain read:
// a child that reads both files start to end and exits. Both sides pay the
// same start and end of a small process (fork, page faults, exit, wait),
// which any program that reads these bytes has to pay, while the loader and
// the dynamic linking of an exec, which have nothing to do with the files,
// stay out of both. The door's own fixed work (the configuration, the log
// lines, the files it writes) is in its figure. The two run in turns, round
// after round, so that both meet the same load and caches; each figure is the
// best of its rounds. The ratio with an empty process taken off both sides is
// shown as well: the door's work against the reading alone.
//
// Every run finds the caller's record as the first call of the day: the
// record is put back before each run, and the CALLERS log emptied, so each
// run takes the same path and leaves the same three log lines.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board_files.h"
#include "child_timing.h"
#include "door_board.h"
#include "os_call_counts.h"

using namespace tndm;
using namespace tndm::bench;

namespace {


// The built door's own peak memory, the larger of two runs.
long door_peak_kib(const DoorBoard& board) {
  return built_program_peak_kib(
      "tndm", board.directory(), [&] { board.refresh(); }, [&] { return board.handed_on(); },
      "the door did not hand the caller on");
}

}  // namespace

int main() {
  DoorBoard small(kSmall);
  DoorBoard large(kLargest);

  // The built program first: its memory, the files into the page cache, the path checked.
  long small_memory = door_peak_kib(small);
  long large_memory = door_peak_kib(large);

  auto files = large.scanned_files();
  auto best = best_child_times_in_turns(kRounds, {{[] {}, [] {}},
                                                  {[] {}, [&] { plain_read(files); }},
                                                  {[&] { large.refresh(); }, [&] { large.run_door_pass(); }}});
  double empty = best[0], plain = best[1], door = best[2];
  if (!large.handed_on()) {
    std::fprintf(stderr, "the door's pass did not hand the caller on\n");
    return 2;
  }

  bool ok = report_ratio("door hand-off, 32767 records and pairs", door / plain, 1.5);
  std::printf("%-48s %6.2f x (shown only)\n", "  the same less an empty process on both sides", (door - empty) / (plain - empty));
  bool flat = report_memory("tndm peak memory, 100 -> 32767 records", small_memory, large_memory);
  large.refresh();
  report_os_calls("  system calls of one door run", count_os_calls([&] { large.run_door_pass(); }));
  return ok && flat ? 0 : 1;
}
