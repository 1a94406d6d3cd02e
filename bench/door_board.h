// The door's benchmark installation: a caller whose pair is the last of the
// alias file and whose account is the last USERS record, so both scans run
// to the end; and the door's whole pass on it, as main runs it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board_files.h"
#include "common/board/callers_log.h"
#include "common/board/user_record.h"
#include "door/door_main.h"
#include "platform/line/serial_kit.h"
#include "platform/os/pause.h"
#include "platform/screen/console.h"
#include "support/main_arguments.h"

namespace tndm::bench {

inline const std::string kCaller = "JOHN SMITH";
inline const std::string kAccount = "JOHN DOE";

// One installation whose caller is in the last USERS record and the last pair.
class DoorBoard {
 public:
  // In a fresh folder under `parent` (the system's temporary folder when empty).
  explicit DoorBoard(long records, const std::string& parent = "")
      : dir_(parent.empty() ? ScratchDir() : ScratchDir(parent)), records_(records) {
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
                        [](int) { return ChosenLine{std::make_unique<SerialKit>(), "", ""}; }));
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

}  // namespace tndm::bench
