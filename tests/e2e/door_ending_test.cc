// The door's other exits: caller or level not found, a configuration that
// cannot be read, failures reported with their location, the fatal report;
// and the trace lines of a whole run.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace tndm::testing {
namespace {

// DoorTest's files, configure(), run() and helpers are all this fixture adds.
class DoorEnding : public DoorTest {};

TEST_F(DoorEnding, SecondBoardNameNotInUsers) {
  // Record 1 is never compared for anyone but the sysop.
  write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "SYSOP")}));
  // Item 7 names the not-found flag file NF and item 8 the display NOTFOUND.TXT. The run creates
  // NF empty, shows the display and leaves USERS exactly as it was.
  configure({{7, "NF"}, {8, "NOTFOUND.TXT"}});
  write("NOTFOUND.TXT", "No account here.\r\n");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Loading The Second Board\nNo account here.\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus8, status10("COM2", 0)}));
  EXPECT_EQ(file("NF"), "");
  EXPECT_EQ(file("PCB2/USERS"), users_file(users));
  // Nothing is handed on: there is no batch file and no second PCBOARD.SYS.
  EXPECT_FALSE(exists("tndm$.bat"));
  EXPECT_FALSE(exists("PCB2/PCBOARD.SYS"));
}

TEST_F(DoorEnding, NoPwrdLineForTheLevelAfterTheRecordIsUpdated) {
  // The third user's level becomes 30 and USERS is rewritten before the run.
  users[2].level = 30;
  write("PCB2/USERS", users_file(users));
  write("NOTFOUND.FLG", "kept");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN DOE"), kStatus4, status10("COM2", 0)}));
  // The record was still updated before the run stopped: the six bytes at offset 800 + 87 of USERS
  // now hold kToday.
  EXPECT_EQ(file("PCB2/USERS").substr(800 + 87, 6), kToday);
  // FIRSTCAL.FLG is created empty, while an existing NOTFOUND.FLG keeps its contents.
  EXPECT_EQ(file("FIRSTCAL.FLG"), "");
  EXPECT_EQ(file("NOTFOUND.FLG"), "kept");
  EXPECT_FALSE(exists("tndm$.bat"));
}

TEST_F(DoorEnding, OneCharacterNotFoundFlagNamesNoFile) {
  // A one-character item 7 names no file, so N is never created. With item 20 at Y, the CALLERS
  // log gets no status lines.
  configure({{7, "N"}, {20, "Y"}});
  write("TNDM.NAM", alias_file({alias_record("JOHN SMITH", "NOBODY")}));
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(exists("N"));
  EXPECT_EQ(file("PCB1/CALLERS"), "") << "the ending ends the door with logging off too";
  EXPECT_FALSE(exists("tndm$.bat"));
}

TEST_F(DoorEnding, ConfigurationThatCannotBeRead) {
  std::string lines22 = configuration_text();
  lines22.erase(lines22.rfind("0\r\n"));
  struct Case {
    const char* what;
    std::string text;  // "" : no file at all
  } cases[] = {{"missing", ""},
               {"22 lines", lines22},
               {"item 23 outside 16 bits", configuration_text({{23, "40000"}})}};
  for (const Case& c : cases) {
    // The file is removed first, so the "missing" case, whose text is empty, runs with no
    // configuration at all.
    std::filesystem::remove(dir / "tndm.cfg");
    if (!c.text.empty()) write("tndm.cfg", c.text);
    ProgramRun result = run();
    EXPECT_EQ(result.exit_code, 0) << c.what;
    // All three cases give this same single message, exit 0, and never create the CALLERS log.
    EXPECT_EQ(result.output, "Error in reading TNDM.CFG file\n") << c.what;
    EXPECT_FALSE(exists("PCB1/CALLERS")) << c.what;
  }
}

TEST_F(DoorEnding, ConfigurationPathFromTheCommandLine) {
  std::filesystem::rename(dir / "tndm.cfg", dir / "node2.cfg");
  ProgramRun result = run({"node2.cfg"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  // The batch file holds the launch line, so the run reached the hand-off with the renamed
  // configuration.
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
}

TEST_F(DoorEnding, FailureShowsTheErrorLineAndLogsStatusFive) {
  std::filesystem::remove(dir / "PCB2/PWRD");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Loading The Second Board\nError number  53  located at line  126 \n");
  EXPECT_EQ(file("PCB1/CALLERS"),
            log_lines({kStatus1, status2("JOHN DOE"), kStatus4, "TNDM Fatal Error 53 at 126"}));
  EXPECT_FALSE(exists("tndm$.bat"));

  // With item 20 at Y the status lines are off, yet the fatal line is still written, alone, into a
  // fresh CALLERS file.
  configure({{20, "Y"}});
  std::filesystem::remove(dir / "PCB1/CALLERS");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({"TNDM Fatal Error 53 at 126"})) << "status 5 whatever logging says";
}

TEST_F(DoorEnding, FailuresReportTheirRegion) {
  struct Case {
    const char* what;
    std::map<int, std::string> overrides;
    std::vector<std::string> log;
  } cases[] = {
      // The alias lookup shares location 11 with the configuration read, but
      // only the configuration read is a configuration error.
      {"alias file in a missing directory", {{12, "NODIR\\TNDM.NAM"}}, {kStatus1, "TNDM Fatal Error 76 at 11"}},
      {"first PCBOARD.SYS missing", {{1, "PCB1\\NONE.SYS"}}, {kStatus1, "TNDM Fatal Error 5 at 41"}},
      {"new-user flag file unnamed", {{9, ""}, {12, "EMPTY.NAM"}}, {kStatus1, kStatus3, "TNDM Fatal Error 52 at 400"}},
      {"missing new-user display",
       {{10, "MISSING.TXT"}, {12, "EMPTY.NAM"}},
       {kStatus1, kStatus3, "TNDM Fatal Error 53 at 400"}},
  };
  for (const Case& c : cases) {
    configure(c.overrides);
    // Each case starts with no CALLERS log, so the expected lines are the whole file.
    std::filesystem::remove(dir / "PCB1/CALLERS");
    ProgramRun result = run();
    EXPECT_EQ(result.exit_code, 0) << c.what;
    EXPECT_EQ(file("PCB1/CALLERS"), log_lines(c.log)) << c.what;
    EXPECT_FALSE(exists("tndm$.bat")) << c.what;
  }
}

TEST_F(DoorEnding, FailureBeforeTheLogIsOpenEndsInTheFatalReport) {
  // An empty item 6 leaves the log unnamed, so the failure at location 16 ends in the fatal report
  // and exit code 255, instead of the reported-and-logged ending with 0.
  configure({{6, ""}});
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.output.rfind("Error number  52  located at line  16 \n\nBad file name or number in line 500 of module TNDM", 0),
            0u)
      << result.output;
  EXPECT_FALSE(exists("tndm$.bat"));
}

TEST_F(DoorEnding, TraceModeLogsEveryStep) {
  // A path long enough to run the trace line past 62 characters, which is cut there.
  std::string long_path = "PCB1\\..\\PCB1\\..\\PCB1\\..\\PCB1\\PCBOARD.SYS";
  // Item 20 at D turns on trace lines. The opening of TNDM.CFG is traced on the screen, and every
  // later step goes into the CALLERS log.
  configure({{1, long_path}, {20, "D"}});
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "    Opening TNDM.CFG as: tndm.cfg\nLoading The Second Board\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({
                                      kStatus1,
                                      ("   Opening First PCBOARD.SYS as: " + long_path).substr(0, 62),
                                      "   Lock Check set, Looking for Alias",
                                      "  Found alias in TNDM.NAM file",
                                      "  Opening 2nd USERS file as: PCB2\\USERS",
                                      "  The 2nd USERS file has: 3 records",
                                      "   Located User in 2nd USERS file",
                                      status2("JOHN DOE"),
                                      kStatus4,
                                      "   Opening 2nd PWRD file as: PCB2\\PWRD",
                                  }));

  // Second run with no alias file and lock checking off. CALLERS is removed and USERS is
  // rewritten, so the run starts from the fixture's files.
  configure({{12, ""}, {13, "N"}, {20, "D"}});
  std::filesystem::remove(dir / "PCB1/CALLERS");
  write("PCB2/USERS", users_file(users));
  ASSERT_EQ(run().exit_code, 0);
  std::string log = file("PCB1/CALLERS");
  // Takes two 64-byte slices after the first two log lines: the third and fourth lines must be the
  // lock and alias trace lines.
  EXPECT_EQ(log.substr(2 * 64, 2 * 64), log_lines({"   Lock Check NOT set, Looking for Alias", "  No Alias in Use"}));
}

TEST_F(DoorEnding, HelpAndVersionAloneAnswerAndTouchNothing) {
  ProgramRun help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output.rfind("Usage: tndm [CONFIG]\n", 0), 0u) << help.output;
  ProgramRun version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "tndm 2.7\n");
  // Neither --help nor --version opens the CALLERS log.
  EXPECT_FALSE(exists("PCB1/CALLERS"));

  // Given with another argument it is bad usage, and nothing is touched.
  ProgramRun both = run({"--help", "x"});
  EXPECT_EQ(both.exit_code, 2);
  // The complaint comes first, followed at once by the same usage line that --help starts with.
  EXPECT_EQ(both.output.rfind("tndm: --help is given alone\nUsage: tndm [CONFIG]\n", 0), 0u) << both.output;
  EXPECT_FALSE(exists("PCB1/CALLERS"));
}

}  // namespace
}  // namespace tndm::testing
