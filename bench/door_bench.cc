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
#include "common/callers_log.h"
#include "common/user_record.h"
#include "door/door_main.h"
#include "platform/console.h"
#include "platform/pause.h"
#include "platform/serial_kit.h"
#include "support/main_arguments.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

const std::string kCaller = "JOHN SMITH";
const std::string kAccount = "JOHN DOE";

// One installation whose caller is in the last USERS record and the last pair.
class DoorBoard {
 public:
  explicit DoorBoard(long records) : records_(records) {
    write_users(dir_ / "USERS", records, kAccount);
    write_aliases(dir_ / "TNDM.NAM", records, kCaller, kAccount);
    write_door_info(dir_ / "PCB1.SYS", kCaller);
    write_file(dir_ / "PWRD", pwrd_file());
    write_configuration(dir_ / "TNDM.CFG", dir_.path());
  }

  // Puts the caller's record back as it was before any run, and empties the log.
  void refresh() const {
    patch_file(dir_ / "USERS", (records_ - 1) * kUserRecordLength, user_record_bytes(kAccount));
    cut_file(dir_ / "CALLERS", 0);
  }

  // The door's whole pass, in the installation's directory, as main runs it
  // on the serial port (the caller is local, so it is never opened).
  void run_door_pass() const {
    if (::chdir(dir_.path().c_str()) != 0) std::exit(3);
    DiscardingConsole quiet;
    CountingPause pauses;
    set_console(&quiet);
    set_pause(&pauses);
    testing::MainArguments arguments({"tndm"});
    std::exit(door_main(arguments.argc(), arguments.argv(),
                        [](int) { return CallerLine{std::make_unique<SerialKit>(), "", ""}; }));
  }

  // Whether the last run took the hand-off path for the last record.
  bool handed_on() const {
    std::string expected =
        log_lines({"      User Logged in as: " + name25(kAccount), "      First time in TNDM today"});
    std::string log = read_file(dir_ / "CALLERS");
    std::string door_info = read_file(dir_ / "PCB2.SYS");
    return log.size() == 3 * kLogRecordLength && log.substr(kLogRecordLength) == expected &&
           door_info.substr(84, 25) == name25(kAccount) &&
           door_info.substr(23, 2) == testing::int16_bytes(static_cast<int16_t>(records_));
  }

  const std::string& directory() const { return dir_.path(); }
  std::vector<std::string> scanned_files() const { return {dir_ / "USERS", dir_ / "TNDM.NAM"}; }

 private:
  ScratchDir dir_;
  long records_;
};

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
  return ok && flat ? 0 : 1;
}
