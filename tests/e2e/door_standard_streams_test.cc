// The door started the way daemons and scripts start it: with standard
// descriptors closed, or with a screen nobody reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>

#include "door_fixture.h"
#include "support/child_process.h"

namespace tndm::testing {
namespace {

class DoorStandardStreams : public DoorTest {
 protected:
  DoorStandardStreams() { write("PCB1/CALLERS", kBoardLines); }

  // Runs the door itself, not under faketime, whose own start would take
  // the closed descriptors' numbers first. Notes the minutes of the start
  // and the end for the status 1 line.
  int run_with(StandardDescriptors standard) {
    started_ = minutes_now();
    ChildProcess door(
        {.directory = dir.path(), .environment = door_environment({}), .standard = standard, .own_process_group = true},
        built_program("tndm"), {});
    int exit_code = door.wait(60).exit_code;
    ended_ = minutes_now();
    return exit_code;
  }

  static std::string minutes_now() {
    std::time_t now = std::time(nullptr);
    char text[6];
    std::strftime(text, sizeof text, "%H:%M", std::localtime(&now));
    return text;
  }

  void expect_handed_on() {
    const std::string log = file("PCB1/CALLERS");
    const std::string status1 = log.substr(kBoardLines.size(), 5) == started_ ? started_ : ended_;
    EXPECT_EQ(log, kBoardLines + log_lines({status1 + " Tandemidentity ver.2.7", status2("JOHN DOE"), kStatus4}));
    EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
    EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));
  }

  const std::string kBoardLines = log_lines({"Board line 1", "Board line 2"});
  std::string started_, ended_;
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
