// The built tndmmgr in a real terminal: tmux at 80 x 25 (or smaller), keys sent as a
// sysop types them, the screen read back with capture-pane, and the alias
// and backup files checked byte for byte afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/board_builders.h"
#include "support/built_programs.h"
#include "support/child_process.h"
#include "support/test_files.h"

namespace tndm::testing {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(10);

// tmux's path from PATH, or "" when it is not installed.
std::string find_tmux() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir + "/tmux";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// One tmux server of our own (its own socket), with one window of 80
// columns and `height` rows running one program; the server goes with the
// object.
class TmuxSession {
 public:
  TmuxSession(std::string tmux_path, const std::string& directory, const std::string& command, int height = 25)
      : tmux_(std::move(tmux_path)), socket_("tndm-mgr-" + std::to_string(::getpid()) + "-" + std::to_string(++count_)),
        height_(height) {
    // The window stays after the program ends, so its last screen and exit
    // status can be read.
    std::string output = call({"new-session", "-d", "-s", "mgr", "-x", "80", "-y", std::to_string(height), "-c", directory,
                           "cd '" + directory + "' && exec env LANG=C.UTF-8 " + command, ";", "set-option",
                           "-t", "mgr", "remain-on-exit", "on"});
    started_ = last_status_ == 0;
    if (!started_) ADD_FAILURE() << "tmux new-session failed: " << output;
  }
  ~TmuxSession() { call({"kill-server"}); }

  bool started() const { return started_; }

  std::vector<std::string> rows() {
    std::vector<std::string> rows;
    std::stringstream lines(call({"capture-pane", "-p", "-t", "mgr"}));
    for (std::string line; std::getline(lines, line);) {
      line.erase(line.find_last_not_of(' ') + 1);
      rows.push_back(line);
    }
    rows.resize(height_);
    return rows;
  }

  // Waits until row `r` (1 to the height) reads `text` (trailing blanks removed).
  ::testing::AssertionResult wait_for_row(int r, const std::string& text) {
    return wait_until([&] { return rows()[r - 1] == text; }, "row " + std::to_string(r) + " \"" + text + "\"");
  }
  // Waits until some row contains `text`.
  ::testing::AssertionResult wait_for_text(const std::string& text) {
    return wait_until(
        [&] {
          for (const std::string& row : rows())
            if (row.find(text) != std::string::npos) return true;
          return false;
        },
        "\"" + text + "\"");
  }
  // Waits until the program has ended; its exit status then.
  int wait_for_end() {
    int status = -1;
    wait_until(
        [&] {
          std::string state = call({"display-message", "-p", "-t", "mgr", "#{pane_dead} #{pane_dead_status}"});
          if (state.rfind("1 ", 0) != 0) return false;
          status = std::atoi(state.c_str() + 2);
          return true;
        },
        "the end of the program");
    return status;
  }

  // Types `text` and Enter.
  void type_line(const std::string& text) {
    if (!text.empty()) call({"send-keys", "-t", "mgr", "-l", text});
    call({"send-keys", "-t", "mgr", "Enter"});
  }

  // Everything the window showed, rows that scrolled out of it included,
  // each wrapped line joined again.
  std::string history_text() { return call({"capture-pane", "-p", "-J", "-S", "-", "-t", "mgr"}); }

  std::string screen_text() {
    std::string text;
    for (const std::string& row : rows()) text += row + "\n";
    return text;
  }

 private:
  template <typename Condition>
  ::testing::AssertionResult wait_until(Condition done, const std::string& what) {
    auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << "waited in vain for " << what << "; the screen:\n" << screen_text();
  }

  // Runs the tmux client and returns what it printed. Its output goes to a
  // file, not a pipe: the server the first call starts inherits the client's
  // descriptors and keeps them open for as long as it runs.
  std::string call(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {tmux_, "-L", socket_, "-f", "/dev/null"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
      int out = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int in = ::open("/dev/null", O_RDONLY);
      if (out < 0 || in < 0) ::_exit(127);
      ::dup2(in, STDIN_FILENO);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      ::unsetenv("TMUX");
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    last_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return read_file(output_);
  }

  static inline int count_ = 0;
  ScratchDir output_dir_;
  std::string tmux_;
  std::string socket_;
  std::string output_ = output_dir_.path() + "/tmux.out";
  int height_;
  int last_status_ = -1;
  bool started_ = false;
};

class ManagerInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_path = find_tmux();
    if (tmux_path.empty()) GTEST_SKIP() << "tmux is not installed (make test installs it)";
  }
  std::string manager() const { return "'" + built_program("tndmmgr") + "'"; }

  std::string tmux_path;
  ScratchDir dir;
};

TEST_F(ManagerInTmux, AddFindToggleDeletePackAndQuitOnAFreshFile) {
  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  TmuxSession tmux(tmux_path, dir.path(), manager());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for_row(17, " Initializing a NEW TNDM.NAM file"));
  ASSERT_TRUE(tmux.wait_for_row(18, "             Command:"));
  EXPECT_EQ(read_file(dir / "TNDM.NAM"), alias_head_records());

  // N adds two pairs; the record shown stays record 1.
  tmux.type_line("N");
  ASSERT_TRUE(tmux.wait_for_text(" Enter First Account Name:"));
  tmux.type_line("john smith");
  ASSERT_TRUE(tmux.wait_for_text("Enter Tandemidentity Name:"));
  tmux.type_line("jsmith");
  ASSERT_TRUE(tmux.wait_for_text("Lock Flag (Y/N):"));
  tmux.type_line("");
  ASSERT_TRUE(tmux.wait_for_row(21, "Allow Flag (Y or N):"));
  tmux.type_line("");
  ASSERT_TRUE(tmux.wait_for_row(18, "             Command:"));
  tmux.type_line("N");
  ASSERT_TRUE(tmux.wait_for_text(" Enter First Account Name:"));
  tmux.type_line("ann jones");
  ASSERT_TRUE(tmux.wait_for_text("Enter Tandemidentity Name:"));
  tmux.type_line("ajones");
  ASSERT_TRUE(tmux.wait_for_text("Lock Flag (Y/N):"));
  tmux.type_line("y");
  ASSERT_TRUE(tmux.wait_for_row(21, "Allow Flag (Y or N):"));
  tmux.type_line("n");
  ASSERT_TRUE(tmux.wait_for_row(21, "Allow Flag (Y or N):n"));
  ASSERT_TRUE(tmux.wait_for_row(18, "             Command:"));
  EXPECT_EQ(tmux.rows()[4], "              Record:     1");

  // S finds the first pair.
  tmux.type_line("S");
  ASSERT_TRUE(tmux.wait_for_text("First Account name to search for:"));
  tmux.type_line("john smith");
  ASSERT_TRUE(tmux.wait_for_row(5, "              Record:     4"));
  EXPECT_EQ(tmux.rows()[5], "       First Account:    JOHN SMITH");
  EXPECT_EQ(tmux.rows()[6], "      Tandemidentity:    JSMITH");

  // L and A toggle its flags.
  tmux.type_line("L");
  ASSERT_TRUE(tmux.wait_for_row(8, "           Lock Flag:    Y"));
  tmux.type_line("a");
  ASSERT_TRUE(tmux.wait_for_row(9, "          Allow Flag:    N"));

  // D deletes it.
  tmux.type_line("D");
  ASSERT_TRUE(tmux.wait_for_text(" Are sure you wish to Delete this record (Enter=No)?"));
  tmux.type_line("y");
  ASSERT_TRUE(tmux.wait_for_row(6, "       First Account:"));
  const std::string deleted = alias_record("", "JSMITH", 'Y', 'N');
  const std::string ann = alias_record("ANN JONES", "AJONES", 'Y', 'N');
  EXPECT_EQ(read_file(dir / "TNDM.NAM"), alias_file({deleted, ann}));

  // P packs: the backup keeps everything, the alias file loses the deleted pair.
  tmux.type_line("4");
  ASSERT_TRUE(tmux.wait_for_row(5, "              Record:     4"));
  tmux.type_line("P");
  ASSERT_TRUE(tmux.wait_for_row(5, "              Record:     1"));
  EXPECT_EQ(tmux.rows()[5], "       First Account:    XXXXXXXXXXXXXXXXXXXXXXXXX");
  tmux.type_line("-");
  ASSERT_TRUE(tmux.wait_for_row(5, "              Record:     4"));
  EXPECT_EQ(tmux.rows()[5], "       First Account:    ANN JONES");

  // Q ends the program; its last screen stays in the window.
  tmux.type_line("Q");
  EXPECT_EQ(tmux.wait_for_end(), 0);
  EXPECT_TRUE(tmux.wait_for_text("Tandemidentity System Manager -  1/3/93"));
  EXPECT_TRUE(tmux.wait_for_text("First Account:    ANN JONES"));

  EXPECT_EQ(read_file(dir / "TNDM.NAM"), alias_file({ann}));
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), alias_file({deleted, ann}));
}

TEST_F(ManagerInTmux, MissingConfigurationShowsTheErrorExitAndEndsWithStatus0) {
  TmuxSession tmux(tmux_path, dir.path(), manager());
  ASSERT_TRUE(tmux.started());
  EXPECT_EQ(tmux.wait_for_end(), 0);
  EXPECT_TRUE(tmux.wait_for_text("Error number  53  located at line  1200"));
  EXPECT_TRUE(tmux.wait_for_text("(N)ew User Add             (-) Go back 1 record"));
  EXPECT_FALSE(file_exists(dir / "TNDM.NAM"));
}

// Without cursor addressing every row would run into the one line while the
// commands still changed the file: the manager refuses to start, as it does
// in a window that is too small.
TEST_F(ManagerInTmux, TerminalThatCannotMoveItsCursorIsRefused) {
  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  TmuxSession tmux(tmux_path, dir.path(), "env TERM=dumb " + manager());
  ASSERT_TRUE(tmux.started());
  EXPECT_EQ(tmux.wait_for_end(), 0);
  EXPECT_NE(tmux.history_text().find("tndmmgr: This program needs a terminal that can move its cursor; TERM=dumb "
                                     "cannot.\n"),
            std::string::npos)
      << tmux.history_text();
  EXPECT_FALSE(file_exists(dir / "TNDM.NAM"));
}

// 80 x 24 is the default of most terminals: everything the manager draws
// fits. A pair another program appends while the screen is open is found and
// approved there.
TEST_F(ManagerInTmux, RunsIn80By24AndReachesPairsAppendedMeanwhile) {
  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  const std::string ann = alias_record("ANN JONES", "AJONES");
  write_file(dir / "TNDM.NAM", alias_file({ann}));
  TmuxSession tmux(tmux_path, dir.path(), manager(), 24);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for_row(18, "             Command:"));

  ProgramRun added = run_program(built_program("tndmmgr"), {"add", "newcomer", "new2", "--not-allowed"}, dir.path());
  ASSERT_EQ(added.output, "added record 5\n");
  tmux.type_line("S");
  ASSERT_TRUE(tmux.wait_for_text("First Account name to search for:"));
  tmux.type_line("newcomer");
  ASSERT_TRUE(tmux.wait_for_row(5, "              Record:     5"));
  tmux.type_line("A");
  ASSERT_TRUE(tmux.wait_for_row(9, "          Allow Flag:    Y"));

  // The add's last question stands on row 21, its answer ends on row 22.
  tmux.type_line("N");
  ASSERT_TRUE(tmux.wait_for_text(" Enter First Account Name:"));
  tmux.type_line("bob");
  ASSERT_TRUE(tmux.wait_for_text("Enter Tandemidentity Name:"));
  tmux.type_line("b2");
  ASSERT_TRUE(tmux.wait_for_text("Lock Flag (Y/N):"));
  tmux.type_line("");
  ASSERT_TRUE(tmux.wait_for_row(21, "Allow Flag (Y or N):"));
  tmux.type_line("");
  ASSERT_TRUE(tmux.wait_for_row(18, "             Command:"));
  EXPECT_EQ(tmux.rows()[0], "");
  EXPECT_EQ(tmux.rows()[1], "                 Tandemidentity System Manager -  1/3/93");

  // Entries with a comma walk "Redo from start" down to row 25 of the
  // screen: the view moves down with the cursor, so the entry stays in sight.
  // The fourth makes the screen scroll by one row, and the terminal shows
  // its rows 2 to 25: the second title line on top, the entry at the bottom.
  for (int i = 0; i < 4; ++i) tmux.type_line("a,b");
  ASSERT_TRUE(tmux.wait_for_row(1, "            Pairs of first and second board accounts"));
  EXPECT_EQ(tmux.rows()[22], "Redo from start");
  EXPECT_EQ(tmux.rows()[23], "");
  tmux.type_line("Q");
  EXPECT_EQ(tmux.wait_for_end(), 0);
  EXPECT_EQ(read_file(dir / "TNDM.NAM"),
            alias_file({ann, alias_record("NEWCOMER", "NEW2", 'N', 'Y'), alias_record("BOB", "B2", 'N', 'Y')}));
}

TEST_F(ManagerInTmux, TerminalWithTooFewRowsIsRefusedNamingTheSizeNeeded) {
  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  TmuxSession tmux(tmux_path, dir.path(), manager(), 22);
  ASSERT_TRUE(tmux.started());
  EXPECT_EQ(tmux.wait_for_end(), 0);
  EXPECT_NE(tmux.history_text().find("tndmmgr: This program needs a terminal of at least 80 x 23; this one is "
                                     "80 x 22.\n"),
            std::string::npos)
      << tmux.history_text();
  EXPECT_FALSE(file_exists(dir / "TNDM.NAM"));
}

}  // namespace
}  // namespace tndm::testing
