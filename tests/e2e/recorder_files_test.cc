// The recorder on nodes whose configuration names odd things: a FIFO, names
// with blanks at their end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

const std::string kCaller = "FRED FIRSTBOARD";
const std::string kNewUser = "JOHN NEWUSER";

// Generous on a loaded machine; the recorder needs well under a second.
const ProgramLimits kPrompt{.seconds = 20};

class RecorderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    board.write_configuration();
    board.write("PCBOARD.SYS", door_info_for(kCaller));
    board.write("USERS", user_record("SYSOP") + user_record(kNewUser));
    board.write("ALIAS.DAT", alias_head_records());
  }
  void make_fifo(const std::string& name) {
    std::remove(board.path(name).c_str());
    ASSERT_EQ(::mkfifo(board.path(name).c_str(), 0666), 0);
  }
  RecorderBoard board;
};

// A FIFO would keep the recorder in its open for ever: it is refused with 75
// at once, and the failure ends the run as any other at that step does.
TEST_F(RecorderFiles, AFifoEndsTheRunAtOnceWithItsReport) {
  make_fifo("PCBOARD.SYS");
  ProgramRun run = board.run(kPrompt);
  EXPECT_EQ(run.exit_code, 0) << (run.exit_code == 128 + SIGALRM ? "the recorder waited for ever" : "");
  EXPECT_EQ(run.output, "Error number 75located at line 20\n");
  EXPECT_EQ(board.read("CALLERS"), log_lines({"Error number 75located at line 20"}));
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records());

  std::remove(board.path("CALLERS").c_str());
  std::remove(board.path("PCBOARD.SYS").c_str());
  board.write("PCBOARD.SYS", door_info_for(kCaller));
  make_fifo("ALIAS.DAT");
  run = board.run(kPrompt);
  EXPECT_EQ(run.exit_code, 255) << (run.exit_code == 128 + SIGALRM ? "the recorder waited for ever" : "");
  EXPECT_EQ(run.output.rfind("Error number 75located at line 40\n", 0), 0u) << run.output;
}

// The pair and the line go to the files the lines name without their blanks.
TEST_F(RecorderFiles, BlanksAtTheEndOfFileNamesAreDropped) {
  board.items[1] = "PCBOARD.SYS ";
  board.items[4] = "USERS  ";
  board.items[6] = "CALLERS ";
  board.items[12] = "ALIAS.DAT ";
  board.write_configuration();
  board.write("CALLERS", log_lines({"Board's own line"}));

  ProgramRun run = board.run(kPrompt);

  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, kNewUser, 'N', 'N'));
  EXPECT_EQ(board.read("CALLERS"),
            log_lines({"Board's own line"}) +
                log_lines({"   " + name25(kCaller) + "/ " + name25(kNewUser) + " added "}));
  for (const auto& entry : std::filesystem::directory_iterator(board.directory()))
    EXPECT_NE(entry.path().filename().string().back(), ' ') << "created " << entry.path();
}

}  // namespace
}  // namespace tndm::testing
