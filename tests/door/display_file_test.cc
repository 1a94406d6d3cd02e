/*
 * Checks show_display_file: each line, ended by CR LF, LF or nothing, goes to the screen and, for
 * a remote caller, to the line with CR LF, with one pause after each line and one more at the end
 * unless FinalPause::no is passed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/runtime/run_error.h"
#include "door/run/display_file.h"
#include "door_state_fixture.h"

namespace tndm {
namespace {

using testing::write_file;

class DisplayFile : public testing::DoorStateTest {};

// The unended last line is still sent with CR LF, and the fourth pause is the final one.
TEST_F(DisplayFile, RemoteCallerGetsEachLineWithCrLfAndAPauseAfterEach) {
  write_file(dir / "SHOW.TXT", "one\r\ntwo\nthree");
  show_display_file(state, "SHOW.TXT");
  EXPECT_EQ(screen.output, "one\ntwo\nthree\n");
  EXPECT_EQ(line.transmits, (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n"}));
  EXPECT_EQ(pauses.calls, (std::vector<int>{1, 1, 1, 1})) << "three lines and one at the end";
}

TEST_F(DisplayFile, LocalCallerSeesItOnTheScreenOnly) {
  write_file(dir / "SHOW.TXT", "one\r\ntwo\r\n");
  state.local_mode = true;
  show_display_file(state, "SHOW.TXT");
  EXPECT_EQ(screen.output, "one\ntwo\n");
  EXPECT_TRUE(line.calls.empty());
  EXPECT_EQ(pauses.calls.size(), 3u);
}

// An empty file gives only the final pause, and the display channel is closed again afterwards.
TEST_F(DisplayFile, NoFinalPauseWhenAskedAndAnEmptyFileOnlyPauses) {
  write_file(dir / "SHOW.TXT", "one\r\ntwo\r\n");
  show_display_file(state, "SHOW.TXT", FinalPause::no);
  EXPECT_EQ(pauses.calls.size(), 2u);

  write_file(dir / "EMPTY.TXT", "");
  pauses.calls.clear();
  show_display_file(state, "EMPTY.TXT");
  EXPECT_EQ(pauses.calls, std::vector<int>{1});
  EXPECT_FALSE(channel_is_open(kDisplayChannel));
}

// A missing file surfaces as the file-not-found run error.
TEST_F(DisplayFile, MissingFileIsFileNotFound) {
  try {
    show_display_file(state, "NOPE.TXT");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), error::file_not_found);
  }
}

}  // namespace
}  // namespace tndm
