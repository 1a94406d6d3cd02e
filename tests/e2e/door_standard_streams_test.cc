// The door started the way daemons and scripts start it: with standard
// descriptors closed, or with a screen nobody reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include "door_fixture.h"
#include "support/child_process.h"

namespace tndm::testing {
namespace {

class DoorStandardStreams : public DoorTest {
 protected:
  DoorStandardStreams() { write("PCB1/CALLERS", kBoardLines); }

  // Runs the built door on the fixed day (the clock library is preloaded
  // into the door itself, so nothing else opens a file before it).
  int run_with(StandardDescriptors standard) {
    ChildProcess door(
        {.directory = dir.path(), .environment = door_environment({}), .standard = standard, .own_process_group = true},
        built_program("tndm"), {});
    return door.wait(60).exit_code;
  }

  void expect_handed_on() {
    EXPECT_EQ(file("PCB1/CALLERS"), kBoardLines + log_lines({kStatus1, status2("JOHN DOE"), kStatus4}));
    EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
    EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));
  }

  const std::string kBoardLines = log_lines({"Board line 1", "Board line 2"});
};

TEST_F(DoorStandardStreams, ClosedDescriptorsLeaveTheLogToTheLog) {
  const struct {
    const char* what;
    StandardDescriptors standard;
  } cases[] = {
      {"standard output closed", {-1, kClosed, -1}},
      {"all three closed", {kClosed, kClosed, kClosed}},
  };
  for (const auto& c : cases) {
    write("PCB1/CALLERS", kBoardLines);
    write("PCB2/USERS", users_file(users));
    std::filesystem::remove(dir / "tndm$.bat");
    EXPECT_EQ(run_with(c.standard), 0) << c.what;
    expect_handed_on();
  }
}

TEST_F(DoorStandardStreams, ScreenWhoseReaderIsGoneIsDropped) {
  int screen[2];
  ASSERT_EQ(::pipe(screen), 0);
  ::close(screen[0]);
  EXPECT_EQ(run_with({-1, screen[1], screen[1]}), 0) << "128 + 13 is SIGPIPE";
  ::close(screen[1]);
  expect_handed_on();
}

}  // namespace
}  // namespace tndm::testing
