// The door on installations whose configuration names odd things: a FIFO, a
// device, /dev/null, names with blanks at their end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "door_fixture.h"

namespace tndm::testing {
namespace {

// Generous on a loaded machine; the door needs well under a second.
const ProgramLimits kPrompt{.seconds = 20};

class DoorFiles : public DoorTest {
 public:  // for the cases' set-up
  using DoorTest::configure;
  using DoorTest::write;
  void make_fifo(const std::string& name) {
    std::filesystem::remove(dir / name);
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0666), 0);
  }
  void link_to(const std::string& name, const std::string& target) {
    std::filesystem::remove(dir / name);
    std::filesystem::create_symlink(target, dir / name);
  }
  void write_afresh() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
    caller = Caller{};
    write_installation();
  }
};

// A FIFO would keep the door in its open for ever and /dev/zero in its read:
// each is refused with 75 at once, where the file is opened.
TEST_F(DoorFiles, WhatIsNoFileEndsTheRunAtOnceWithItsReport) {
  struct Case {
    const char* what;
    std::function<void(DoorFiles&)> spoil;
    std::string screen;
    std::vector<std::string> log;
  } cases[] = {
      {"the first PCBOARD.SYS a FIFO",
       [](DoorFiles& t) { t.make_fifo("PCB1/PCBOARD.SYS"); },
       "Error number  75  located at line  41 \n",
       {kStatus1, "TNDM Fatal Error 75 at 41"}},
      {"the second USERS file a FIFO",
       [](DoorFiles& t) { t.make_fifo("PCB2/USERS"); },
       "Loading The Second Board\nError number  75  located at line  121 \n",
       {kStatus1, "TNDM Fatal Error 75 at 121"}},
      {"the PWRD file /dev/zero",
       [](DoorFiles& t) { t.configure({{5, "/dev/zero"}}); },
       "Loading The Second Board\nError number  75  located at line  126 \n",
       {kStatus1, status2("JOHN DOE"), kStatus4, "TNDM Fatal Error 75 at 126"}},
      {"the new-user display /dev/zero",
       [](DoorFiles& t) {
         t.configure({{10, "/dev/zero"}});
         t.write("TNDM.NAM", alias_file({}));
       },
       "Loading The Second Board\nError number  75  located at line  400 \n",
       {kStatus1, kStatus3, "TNDM Fatal Error 75 at 400"}},
      {"the configuration a link to /dev/zero",
       [](DoorFiles& t) { t.link_to("tndm.cfg", "/dev/zero"); },
       "Error in reading TNDM.CFG file\n",
       {}},
      {"the configuration a FIFO",
       [](DoorFiles& t) { t.make_fifo("tndm.cfg"); },
       "Error in reading TNDM.CFG file\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_afresh();
    c.spoil(*this);
    ProgramRun result = run({}, {}, kPrompt);
    EXPECT_EQ(result.exit_code, 0) << (result.exit_code == 128 + SIGALRM ? "the door waited for ever" : "");
    EXPECT_EQ(result.output, c.screen);
    EXPECT_EQ(file("PCB1/CALLERS"), c.log.empty() ? "<missing>" : log_lines(c.log));
    EXPECT_FALSE(exists("tndm$.bat"));
  }
}

TEST_F(DoorFiles, DevNullIsAnEmptyFile) {
  configure({{10, "/dev/null"}});
  write("TNDM.NAM", alias_file({}));
  ProgramRun result = run({}, {}, kPrompt);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Loading The Second Board\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus3}));
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
}

// Hand-written configurations often end a line in blanks. The files are the
// ones without them; whether a flag file is used is still judged on the whole
// line (FC is too short to count, FC and a blank is not).
TEST_F(DoorFiles, BlanksAtTheEndOfFileNamesAreDropped) {
  configure({{4, "PCB2\\USERS "}, {12, "TNDM.NAM  "}, {17, "FC "}, {6, "PCB1\\CALLERS "}});
  const std::string alias_before = file("TNDM.NAM");
  ProgramRun result = run({}, {}, kPrompt);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN DOE"), kStatus4}));
  EXPECT_EQ(file("PCB2/USERS").substr(800 + 87, 6), kToday);
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));
  EXPECT_EQ(file("TNDM.NAM"), alias_before);
  EXPECT_EQ(file("FC"), "");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().back(), ' ') << "created " << entry.path();
}

}  // namespace
}  // namespace tndm::testing
