// The manager's S search for a first name that only the last of 32767 pairs
// holds, so the search reads the whole alias file; against a plain read of
// the alias file. And the memory the manager needs with 100 and with 32767
// pairs.
//
// The manager is driven through its own code, as the sysop drives it: a
// scripted keyboard types "S", the name and Enter into run_manager, which
// draws on a screen model. A session of its own is timed with nothing typed
// (start-up, the first record shown, the end of input), and the search's time
// is what the session with the search takes beyond it. The timing runs in
// this process: the manager is a long-running program, so a search is paid
// for inside a session that has already started. The search and the plain
// read run in turns, best of each. The memory is that of a forked child that
// runs the whole program as main does (manager_main) on a scripted terminal.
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
#include "child_timing.h"
#include "common/alias/alias_file.h"
#include "common/runtime/text.h"
#include "manager/manager_main.h"
#include "manager/screen/command_loop.h"
#include "platform/screen/console.h"
#include "platform/screen/keyboard.h"
#include "platform/screen/screen_terminal.h"
#include "platform/screen/text_screen.h"
#include "support/main_arguments.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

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

  // The whole program, as main runs it, in the board's directory with
  // `typed` on a scripted terminal; ends the process.
  [[noreturn]] void run_program(const std::string& typed) const {
    if (::chdir(dir_.path().c_str()) != 0) std::exit(3);
    DiscardingConsole quiet;  // the terminal's last screen
    set_console(&quiet);
    testing::MainArguments arguments({"tndmmgr"});
    TextScreen screen;
    ScriptedTerminal terminal(screen, typed);
    std::exit(manager_main(arguments.argc(), arguments.argv(), screen, terminal));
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
  // The peak memory of a forked child that runs the program and searches
  // (the built tndmmgr needs a real terminal).
  long small_memory = run_child([&] { small.run_program(kSearch); }).peak_kib;
  long large_memory = run_child([&] { large.run_program(kSearch); }).peak_kib;

  std::vector<std::string> alias = {large.alias_path()};
  double plain = 1e9, searching = 1e9, idle = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    plain = std::min(plain, best_time(1, [&] { plain_read(alias); }));
    idle = std::min(idle, best_time(1, [&] { large.session(""); }));
    searching = std::min(searching, best_time(1, [&] { large.session(kSearch); }));
  }

  bool ok = report_ratio("manager S search, 32767 pairs", (searching - idle) / plain, 1.5);
  std::printf("%-48s %6.2f x (shown only)\n", "  the whole session with the search", searching / plain);
  bool flat = report_memory("manager session peak memory, 100 -> 32767 pairs", small_memory, large_memory);
  return ok && flat ? 0 : 1;
}
