// The marker a stopped pack or import leaves is read, never trusted: one that
// names anything but the backup beside the alias file, or that is no file at
// all, is refused by the door, the manager and the check alike, with the
// marker's path in the report, and nothing is rewritten or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "door_fixture.h"
#include "support/built_programs.h"

namespace tndm::testing {
namespace {

// The alias file lies in BOARD/, so that a marker can point at a file beside
// that folder.
class PackMarker : public DoorTest {
 protected:
  PackMarker() {
    std::filesystem::create_directory(dir / "BOARD");
    std::filesystem::create_directory(dir / "OUTSIDE");
    configure({{12, "BOARD\\TNDM.NAM"}});
    write("BOARD/TNDM.NAM", kAlias);
    write("OUTSIDE/SECRET", alias_file({alias_record("INTRUDER", "SYSOP")}));
  }

  // Each program that opens the alias file, run on the board as it is: the
  // door, the check, and the manager's list and pack.
  struct Runs {
    ProgramRun door, check, list, pack;
  };
  Runs run_all() {
    const ProgramLimits limits{.seconds = 20};
    Runs runs;
    runs.door = run({}, {}, limits);
    runs.check = run({"--check"}, {}, limits);
    runs.list = run_program(built_program("tndmmgr"), {"list"}, dir.path(), {}, limits);
    runs.pack = run_program(built_program("tndmmgr"), {"pack"}, dir.path(), {}, limits);
    return runs;
  }

  // Every program refused the marker with `error`, named it, and left the
  // alias file as it was.
  void expect_refused(const Runs& runs, int error, const std::string& what) {
    SCOPED_TRACE(what);
    const std::string marker = "BOARD/TNDM.NAM.PACKING";
    const std::string number = std::to_string(error);
    EXPECT_NE(runs.door.output.find("Error number  " + number + "  located at line"), std::string::npos)
        << runs.door.output;
    EXPECT_NE(runs.door.output.find(marker), std::string::npos) << runs.door.output;
    EXPECT_EQ(runs.check.exit_code, 1) << runs.check.output;
    EXPECT_NE(runs.check.output.find(marker), std::string::npos) << runs.check.output;
    EXPECT_NE(runs.check.output.find("fails: line 12: the marker of a stopped pack cannot be used: error " + number),
              std::string::npos)
        << runs.check.output;
    for (const ProgramRun* manager : {&runs.list, &runs.pack}) {
      EXPECT_EQ(manager->exit_code, 1) << manager->output;
      EXPECT_NE(manager->output.find("tndmmgr: error " + number), std::string::npos) << manager->output;
      EXPECT_NE(manager->output.find(marker), std::string::npos) << manager->output;
    }
    EXPECT_EQ(file("BOARD/TNDM.NAM"), kAlias);
    EXPECT_EQ(file("OUTSIDE/SECRET"), alias_file({alias_record("INTRUDER", "SYSOP")}));
    EXPECT_FALSE(exists("BOARD/TNDM.BAK"));
  }

  const std::string kAlias = alias_file({alias_record("MARY SMITH", "MARY JONES"), alias_record("", "GONE"),
                                         alias_record("JOHN SMITH", "JOHN DOE")});
};

TEST_F(PackMarker, AMarkerNamingAnythingButTheBackupRewritesNothing) {
  for (const std::string& text : std::vector<std::string>{"..\\OUTSIDE\\SECRET\r\n", "../OUTSIDE/SECRET\r\n", "TNDM.NAM\r\n",
                                 "RESTORE TNDM.NAM\r\n", "TNDM.BAK\r\nTNDM.NAM\r\n", std::string(4000, 'X')}) {
    write("BOARD/TNDM.NAM.PACKING", text);
    Runs runs = run_all();
    expect_refused(runs, 75, "a marker that names " + text.substr(0, 40));
    EXPECT_NE(runs.list.output.find("BOARD/TNDM.NAM.PACKING holds \""), std::string::npos) << runs.list.output;
    EXPECT_EQ(file("BOARD/TNDM.NAM.PACKING"), text);
    if (HasFailure()) return;
  }
}

TEST_F(PackMarker, AMarkerThatIsNoFileIsRefusedAtOnce) {
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    std::filesystem::remove(dir / "BOARD/TNDM.NAM.PACKING");
    std::filesystem::create_symlink(device, dir / "BOARD/TNDM.NAM.PACKING");
    expect_refused(run_all(), 75, std::string("a link to ") + device);
  }
  std::filesystem::remove(dir / "BOARD/TNDM.NAM.PACKING");
  ASSERT_EQ(::mkfifo((dir / "BOARD/TNDM.NAM.PACKING").c_str(), 0600), 0);
  expect_refused(run_all(), 75, "a FIFO");
}

// A marker that is only the beginning of its text was being made when the
// pack stopped, before the alias file was touched: it is removed, and the
// file is used as it is.
TEST_F(PackMarker, TheBeginningOfAMarkerIsRemoved) {
  write("BOARD/TNDM.NAM.PACKING", "RESTORE TNDM.B");
  ProgramRun listed = run_program(built_program("tndmmgr"), {"list"}, dir.path());
  EXPECT_EQ(listed.exit_code, 0) << listed.output;
  EXPECT_FALSE(exists("BOARD/TNDM.NAM.PACKING"));
  EXPECT_EQ(file("BOARD/TNDM.NAM"), kAlias);
}

// Letter case does not count in the name the marker confirms: the pack is
// finished from the backup.
TEST_F(PackMarker, AMarkerInAnotherLetterCaseIsFinished) {
  write("BOARD/TNDM.BAK", kAlias);
  write("BOARD/TNDM.NAM", alias_head_records());  // the pack had written back the head records
  write("BOARD/TNDM.NAM.PACKING", "tndm.bak\r\n");
  ProgramRun listed = run_program(built_program("tndmmgr"), {"list"}, dir.path());
  EXPECT_EQ(listed.exit_code, 0) << listed.output;
  EXPECT_FALSE(exists("BOARD/TNDM.NAM.PACKING"));
  EXPECT_EQ(file("BOARD/TNDM.NAM"), alias_file({alias_record("MARY SMITH", "MARY JONES"),
                                                alias_record("JOHN SMITH", "JOHN DOE")}));
}

}  // namespace
}  // namespace tndm::testing
