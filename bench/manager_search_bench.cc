// The manager's S search for a first name that only the last of 32767 pairs
// holds, so the search reads the whole alias file; against a plain read of
// the alias file. And the memory the manager needs with 100 and with 32767
// pairs.
//
// The manager is driven through its own code, as the sysop drives it: a
// scripted keyboard types "S", the name and Enter into run_manager, which
// draws on a screen model. A session of its own is timed with nothing typed
// (start-up, the first record shown, the end of input), and the search's time
// is what the session with the search takes beyond it. Everything runs in
// this process: the manager is a long-running program, so a search is paid
// for inside a session that has already started. The search and the plain
// read run in turns, best of each.
//
// The search reads the file into the runtime's read-ahead and compares the
// names where they lie there, in one call for the whole file, so it costs
// the read and little more: its limit is 1.5 x the read. (A runtime call
// for each record instead costs 2 to 3 x the read.)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "board_files.h"
#include "child_run.h"
#include "common/alias_file.h"
#include "common/text.h"
#include "manager/command_loop.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

constexpr long kLargest = 32767;
constexpr long kSmall = 100;
constexpr int kRounds = 40;
const std::string kWanted = "LAST CALLER";

// An alias file whose last pair is the wanted one, and the manager's tndM.CFG.
class ManagerBoard {
 public:
  explicit ManagerBoard(long pairs) : last_record_(kHeadRecords + pairs) {
    write_aliases(dir_ / "TNDM.NAM", pairs, kWanted, "LAST USER");
    write_configuration(dir_ / "TNDM.CFG", dir_.path());
  }

  // One session in the board's directory with `typed` on the keyboard; the
  // screen it leaves.
  TextScreen session(const std::string& typed) const {
    if (::chdir(dir_.path().c_str()) != 0) std::exit(3);
    TextScreen screen;
    ScriptedKeyboard keyboard(typed);
    ManagerOutcome outcome = run_manager(screen, keyboard);
    if (outcome.end != ManagerEnd::quit) {
      std::fprintf(stderr, "the manager ended with error %d\n", outcome.error_number);
      std::exit(2);
    }
    return screen;
  }

  // Whether the screen shows the last record, the one searched for.
  bool shows_last(const TextScreen& screen) const {
    return screen.text(5, 26, 7) == number_as_written(last_record_) &&
           screen.text(6, 26, 25) == name25(kWanted);
  }

  std::string alias_path() const { return dir_ / "TNDM.NAM"; }

 private:
  ScratchDir dir_;
  long last_record_;
};

const std::string kSearch = "S\n" + kWanted + "\n";

}  // namespace

int main() {
  ManagerBoard small(kSmall);
  ManagerBoard large(kLargest);
  if (!large.shows_last(large.session(kSearch))) {
    std::fprintf(stderr, "the search did not find the last record\n");
    return 2;
  }
  // The peak memory of a forked child that opens a session and searches (the
  // built tndmmgr needs a terminal).
  long small_memory = run_child([&] { small.session(kSearch); }).peak_kib;
  long large_memory = run_child([&] { large.session(kSearch); }).peak_kib;

  std::vector<std::string> alias = {large.alias_path()};
  double plain = 1e9, searching = 1e9, idle = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    plain = std::min(plain, best_time(1, [&] { plain_read(alias); }));
    idle = std::min(idle, best_time(1, [&] { large.session(""); }));
    searching = std::min(searching, best_time(1, [&] { large.session(kSearch); }));
  }

  bool ok = report_ratio("manager S search, 32767 pairs", (searching - idle) / plain, 1.5);
  std::printf("%-48s %6.2f x (shown only)\n", "  the whole session with the search", searching / plain);
  bool flat = large_memory <= small_memory + 16;
  std::printf("%-48s %ld KiB -> %ld KiB%s\n", "manager session peak memory, 100 -> 32767 pairs", small_memory,
              large_memory, flat ? "" : "  GROWS");
  return ok && flat ? 0 : 1;
}
