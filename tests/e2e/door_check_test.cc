// tndm --check: each mistake in a configuration is found with its line
// number, a sound one passes, what it predicts is what the door then does,
// and it writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <regex>

#include "door_fixture.h"
#include "support/file_tree.h"

namespace tndm::testing {
namespace {

// Fixture for tndm --check runs. check() wraps every run in a before-and-after comparison of the
// whole installation tree, so each test also proves that the check writes nothing.
class DoorCheck : public DoorTest {
 protected:
  // Runs the check and expects every file in the installation to be as it was.
  ProgramRun check(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {}) {
    // Snapshot taken before the run. Any file the check creates, removes or changes fails the
    // comparison below, yet the result is still returned so the test can go on checking the
    // report.
    FileTree before = read_tree(dir.path());
    // --check always comes first, ahead of the test's arguments: {"nodes/node2.cfg"} becomes
    // --check nodes/node2.cfg.
    std::vector<std::string> all{"--check"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProgramRun result = run(all, environment);
    EXPECT_EQ(read_tree(dir.path()), before) << "the check wrote to the installation";
    return result;
  }

  // Puts the installation back as the fixture laid it out.
  void reset() {
    // Removes, by name, every file a case may add or replace, including pack markers, backups and
    // a FIFO standing in for NEWUSER.TXT. Removing a file that is absent does nothing.
    for (const char* name : {"PCB1/CALLERS", "tndm$.bat", "NEWUSER.TXT", "LOCKED.TXT", "NEWUSER.FLG", "FIRSTCAL.FLG",
                             "TNDM.NAM.PACKING", "TNDM.BAK"})
      std::filesystem::remove(dir / name);
    // configure() is called with no overrides here, so any earlier case's overrides are gone
    // before the next case applies its own.
    configure();
    // The caller's PCBOARD.SYS, the USERS file, the PWRD lines and a two-pair alias file are
    // rewritten, because cases remove or replace each of them.
    write("PCB1/PCBOARD.SYS", pcboard_sys(caller));
    write("PCB2/USERS", users_file(users));
    write("PCB2/PWRD", "SYSOP,110,120,9999\r\nNEW,10,30,100\r\nREGULAR,20,60,500\r\n");
    write("TNDM.NAM", alias_file({alias_record("MARY SMITH", "MARY JONES"), alias_record("JOHN SMITH", "JOHN DOE")}));
  }

  // The report's line for item `number`.
  static std::string item_line(const std::string& output, int number) {
    // Items below 10 get a leading blank, so item 4 is matched by " 4 " and item 12 by "12 ". The
    // trailing blank stops a label from matching the start of a longer number.
    std::string label = (number < 10 ? " " : "") + std::to_string(number) + " ";
    for (size_t at = 0; at < output.size();) {
      // On the last line without a newline, end is npos: substr then takes the rest of the output,
      // and at jumps to the end so the loop stops.
      size_t end = output.find('\n', at);
      std::string line = output.substr(at, end - at);
      if (line.rfind(label, 0) == 0) return line;
      at = end == std::string::npos ? output.size() : end + 1;
    }
    // No expected fragment occurs in this text, so the caller's find fails and its message shows
    // which item had no line.
    return "<no line for item " + std::to_string(number) + ">";
  }
};

// The installation exactly as the fixture laid it out must give no warning and no failure, and
// exit 0.
TEST_F(DoorCheck, SoundConfigurationPasses) {
  ProgramRun result = check();
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output.find("warning:"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("fails:"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\nResult: the door would run.\n"), std::string::npos) << result.output;
  const std::string& out = result.output;
  // Item 4 shows the name as configured, with its backslash, which programs use it, and the
  // resolved file with a forward slash, its size and its record count.
  EXPECT_NE(item_line(out, 4).find("\"PCB2\\USERS\""), std::string::npos) << out;
  EXPECT_NE(item_line(out, 4).find("[door, recorder]"), std::string::npos) << out;
  EXPECT_NE(item_line(out, 4).find("PCB2/USERS: 1200 bytes, readable and writable, 3 records"), std::string::npos)
      << out;
  // The log was removed by reset-free setup, yet the tree comparison in check() still holds, so
  // the check itself creates nothing there.
  EXPECT_NE(item_line(out, 6).find("PCB1/CALLERS: missing, created empty"), std::string::npos) << out;
  EXPECT_NE(item_line(out, 8).find("not configured"), std::string::npos) << out;
  EXPECT_NE(item_line(out, 12).find("[all]"), std::string::npos) << out;
  EXPECT_NE(item_line(out, 12).find("TNDM.NAM: 260 bytes, readable and writable, 2 pairs"), std::string::npos) << out;
  EXPECT_NE(item_line(out, 13).find("door: lock flags enforced; recorder: new pairs not locked"), std::string::npos)
      << out;
  EXPECT_NE(item_line(out, 15).find("door: allow flags enforced; recorder: new pairs not allowed"), std::string::npos)
      << out;
  EXPECT_NE(item_line(out, 22).find("\"Loading Tandemidentity at The Second Board\""), std::string::npos) << out;
}

// Each case sets items 13, 15 and 20 together and reads the three verdicts back from the report;
// an empty lock word and a lower-case 'y' are also read, as the third case shows.
TEST_F(DoorCheck, PolicyWordsAsTheDoorAndTheRecorderReadThem) {
  struct Case {
    std::string lock, allow, log;
    const char* lock_verdict;
    const char* allow_verdict;
    const char* log_verdict;
  } cases[] = {
      {"N", "N", "D", "door: lock flags not enforced; recorder: new pairs not locked",
       "door: allow flags not enforced; recorder: new pairs allowed", "trace: status and trace lines"},
      {"ALL", "ALL", "Y", "door: lock flags enforced, every new user locked out; recorder: new pairs locked",
       "door: allow flags not enforced; recorder: new pairs allowed", "no status lines"},
      {"", "y", "d", "door: lock flags enforced; recorder: new pairs not locked",
       "door: allow flags not enforced; recorder: new pairs not allowed", "status lines in the CALLERS log"},
  };
  for (const Case& c : cases) {
    // Every case sets all three items, so no case inherits a word from the one before.
    configure({{13, c.lock}, {15, c.allow}, {20, c.log}});
    ProgramRun result = check();
    std::string name = "lock '" + c.lock + "' allow '" + c.allow + "' log '" + c.log + "'";
    EXPECT_NE(item_line(result.output, 13).find(c.lock_verdict), std::string::npos) << name << "\n" << result.output;
    EXPECT_NE(item_line(result.output, 15).find(c.allow_verdict), std::string::npos) << name << "\n" << result.output;
    EXPECT_NE(item_line(result.output, 20).find(c.log_verdict), std::string::npos) << name << "\n" << result.output;
  }
}

TEST_F(DoorCheck, EachMistakeIsFoundWithItsLineNumber) {
  std::string lines22 = configuration_text();
  // Erasing from the last "0\r\n" to the end drops item 23, leaving the 22-line text that the
  // fewer-than-23-lines case writes.
  lines22.erase(lines22.rfind("0\r\n"));
  struct Case {
    const char* what;
    std::map<int, std::string> overrides;
    std::function<void()> set_up;  // may be empty
    std::string finding;           // "warning: line N: ..." or "fails: line N: ..."
    int exit_code = -1;            // -1: 1 for a "fails:" finding, 0 for a warning
  } cases[] = {
      {"trailing blank on a policy word", {{13, "Y "}}, {},
       "warning: line 13: trailing blank: \"Y \" is not \"Y\""},
      {"leading blank on a policy word", {{15, " Y"}}, {}, "warning: line 15: leading blank: \" Y\" is not \"Y\""},
      {"policy word in lower case", {{20, "d"}}, {}, "warning: line 20: lower case: \"d\" is not \"D\""},
      {"lock word in lower case", {{13, "all"}}, {}, "warning: line 13: lower case: \"all\" is not \"ALL\""},
      {"trailing blank on a file name", {{12, "TNDM.NAM "}}, {},
       "warning: line 12: trailing blank in \"TNDM.NAM \": DOS ignores it, so the door looks up \"TNDM.NAM\""},
      {"leading blank on a file name", {{4, " PCB2\\USERS"}}, {}, "warning: line 4: leading blank in \" PCB2\\USERS\"", 1},
      {"drive letter without its variable", {{5, "C:\\PCB2\\PWRD"}}, {},
       "fails: line 5: drive C: has no TNDM_DRIVE_C variable: a known caller's run would end with error 76 (Path "
       "not found) at line 126"},
      {"missing USERS file", {}, [&] { std::filesystem::remove(dir / "PCB2/USERS"); },
       "warning: line 4: PCB2/USERS is missing: every caller with a pair would be not found"},
      {"missing PWRD file", {}, [&] { std::filesystem::remove(dir / "PCB2/PWRD"); },
       "fails: line 5: PCB2/PWRD is missing: a known caller's run would end with error 53 (File not found) at line "
       "126"},
      {"missing alias file", {}, [&] { std::filesystem::remove(dir / "TNDM.NAM"); },
       "warning: line 12: TNDM.NAM is missing: every caller would be handed on as a new user"},
      {"alias file with a torn record", {}, [&] { write("TNDM.NAM", std::string(181, 'X')); },
       "warning: line 12: 181 bytes are not a whole number of 52-byte records (a torn record at the end): the "
       "programs count 3"},
      {"a stopped pack's marker", {}, [&] { write("TNDM.NAM.PACKING", "TNDM.BAK\r\n"); write("TNDM.BAK", ""); },
       "warning: line 12: a pack was stopped: the next program that opens the file finishes it from "},
      {"a stopped pack's marker whose backup is gone", {}, [&] { write("TNDM.NAM.PACKING", "TNDM.BAK\r\n"); },
       "fails: line 12: a stopped pack's marker names the backup "},
      {"a marker that names another file", {}, [&] { write("TNDM.NAM.PACKING", "..\\SECRET\r\n"); },
       "fails: line 12: the marker of a stopped pack cannot be used: error 75 (Path/File access error): the marker "
       "TNDM.NAM.PACKING holds \"..\\SECRET\\x0D\\x0A\""},
      {"alias file named like its backup", {{12, "tndm.bak"}}, [&] { write("tndm.bak", alias_head_records()); },
       "fails: line 12: \"tndm.bak\" ends in .BAK, so it would be its own backup"},
      {"alias file of one character", {{12, "X"}}, {},
       "warning: line 12: 1 character: the door uses no alias file, but tndmlink and tndmmgr open a file \"X\""},
      {"fewer than 23 lines", {}, [&] { write("tndm.cfg", lines22); },
       "fails: line 23: the file ends after 22 lines; the door needs 23"},
      {"more than 23 lines", {}, [&] { write("tndm.cfg", configuration_text() + "extra\r\n\r\n"); },
       "warning: line 24: 2 more lines after the 23rd: no program reads them"},
      {"item 23 outside 16 bits", {{23, "40000"}}, {},
       "fails: line 23: \"40000\" is not a whole number from -32768 to 32767"},
      {"display line too short to count", {{8, "NO"}}, {},
       "warning: line 8: 2 characters do not name a file here (3 or more do)"},
      {"configured display missing", {{14, "LOCKED.TXT"}}, {},
       "fails: line 14: LOCKED.TXT is missing: a locked-out caller's run would end with error 53 (File not found) "
       "at line 5"},
      {"log in a missing folder", {{6, "LOGS\\CALLERS"}}, {},
       "fails: line 6: LOGS/CALLERS lies in a folder that does not exist: every run would end with error 76 (Path "
       "not found) at line 16, with the fatal report and exit code 255"},
      {"folder where a file belongs", {{3, "PCB2"}}, {}, "fails: line 3: PCB2 is a folder"},
      {"FIFO as a display", {{10, "NEWUSER.TXT"}}, [&] { ::mkfifo((dir / "NEWUSER.TXT").c_str(), 0644); },
       "fails: line 10: NEWUSER.TXT is a FIFO, a socket or a device, not a file: a new user's run would end with "
       "error 75"},
      {"empty launch command", {{11, ""}}, {}, "warning: line 11: empty: tndm$.bat would hold only the launch options"},
      {"missing first PCBOARD.SYS", {}, [&] { std::filesystem::remove(dir / "PCB1/PCBOARD.SYS"); },
       "fails: line 1: PCB1/PCBOARD.SYS is missing: every run would end with error 5 (Illegal function call) at "
       "line 41"},
      {"new-user flag file unnamed", {{9, ""}}, {},
       "fails: line 9: no file name: a new user's run would end with error 52 (Bad file name or number) at line 400"},
      {"missing configuration", {}, [&] { std::filesystem::remove(dir / "tndm.cfg"); },
       "fails: the file cannot be read, error 53 (File not found)"},
      {"tab at the end of a policy word", {{13, "Y\t"}}, {},
       "warning: line 13: control character in \"Y<TAB>\": the programs read it as part of the line"},
      {"control character in a file name", {{5, "PCB2\\PWRD\x1B"}}, {},
       "fails: line 5: PCB2/PWRD<0x1B> is missing: a known caller's run would end with error 53"},
      {"byte-order mark before line 1", {}, [&] { write("tndm.cfg", "\xEF\xBB\xBF" + configuration_text()); },
       "warning: line 1: byte-order mark at the start of the file: the programs read it as part of line 1, "
       "\"<byte-order mark>PCB1\\PCBOARD.SYS\"", 1},
      {"byte-order mark in the path of a failure", {}, [&] { write("tndm.cfg", "\xEF\xBB\xBF" + configuration_text()); },
       "fails: line 1: <byte-order mark>PCB1/PCBOARD.SYS lies in a folder that does not exist"},
  };
  for (const Case& c : cases) {
    // reset() runs first because earlier cases remove files, replace them or leave markers; the
    // overrides then go over the sound configuration, and set_up runs last so it sees them.
    reset();
    configure(c.overrides);
    if (c.set_up) c.set_up();

    ProgramRun result = check();
    bool fails = c.exit_code == -1 ? c.finding.rfind("fails:", 0) == 0 : c.exit_code == 1;
    EXPECT_EQ(result.exit_code, fails ? 1 : 0) << c.what << "\n" << result.output;
    // The leading newline makes the finding start a line. The finding may be only the start of
    // that line, as in the cases that end in "from ".
    EXPECT_NE(result.output.find("\n" + c.finding), std::string::npos) << c.what << "\n" << result.output;
    // The closing verdict must agree with the expected exit code, not with the word the finding
    // starts with.
    EXPECT_NE(result.output.find(fails ? "\nResult: the door would fail: " : "\nResult: the door would run."),
              std::string::npos)
        << c.what << "\n" << result.output;
  }
}

TEST_F(DoorCheck, FileNameWithTrailingBlankIsShownResolvedWithoutIt) {
  // Item 12 with two trailing blanks is echoed quoted as given, and is resolved upper-cased,
  // without the blanks, to the TNDM.NAM the fixture wrote.
  configure({{12, "tndm.nam  "}});
  ProgramRun result = check();
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string line = item_line(result.output, 12);
  EXPECT_NE(line.find("\"tndm.nam  \""), std::string::npos) << line;
  EXPECT_NE(line.find(" TNDM.NAM: 260 bytes"), std::string::npos) << line;
}

TEST_F(DoorCheck, DriveLettersResolveThroughTheirVariables) {
  configure({{4, "c:\\pcb2\\users"}, {5, "C:\\PCB2\\PWRD"}});
  // TNDM_DRIVE_C maps C: to the scratch directory, so both the lower-case and the upper-case drive
  // path resolve there; the report shows the absolute path.
  ProgramRun result = check({}, {"TNDM_DRIVE_C=" + dir.path()});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(item_line(result.output, 4).find(dir.path() + "/PCB2/USERS: 1200 bytes"), std::string::npos)
      << result.output;
}

TEST_F(DoorCheck, ConfigurationNamedOnTheCommandLineAsTheDoorNamesIt) {
  std::filesystem::create_directory(dir / "Nodes");
  // The trailing blank on item 13 shows, through its warning, that the moved file is the one that
  // was read.
  configure({{13, "Y "}});
  std::filesystem::rename(dir / "tndm.cfg", dir / "Nodes/Node2.cfg");
  // The door upper-cases its command tail; the name is then found in any case.
  ProgramRun result = check({"nodes/node2.cfg"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("Configuration \"NODES/NODE2.CFG\" read as Nodes/Node2.cfg"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("warning: line 13: trailing blank"), std::string::npos) << result.output;
}

TEST_F(DoorCheck, WhatTheCheckPredictsIsWhatTheDoorReports) {
  // Links are made in a second scratch directory. USERS points to itself, making a loop, and
  // PCBOARD.SYS points into a folder that does not exist.
  ScratchDir links;
  std::filesystem::create_symlink("USERS", links / "USERS");
  std::filesystem::create_symlink("NOWHERE/PCBOARD.SYS", links / "PCBOARD.SYS");
  struct Case {
    const char* what;
    std::map<int, std::string> overrides;
    std::function<void()> set_up;
  } cases[] = {
      {"missing PWRD file", {}, [&] { std::filesystem::remove(dir / "PCB2/PWRD"); }},
      {"missing first PCBOARD.SYS", {}, [&] { std::filesystem::remove(dir / "PCB1/PCBOARD.SYS"); }},
      {"unmapped drive for the first PCBOARD.SYS", {{1, "D:\\PCBOARD.SYS"}}, {}},
      {"USERS file is a folder", {{4, "PCB1"}}, {}},
      {"alias file in a missing folder", {{12, "NODIR\\TNDM.NAM"}}, {}},
      {"a stopped pack's marker whose backup is gone", {}, [&] { write("TNDM.NAM.PACKING", "TNDM.BAK\r\n"); }},
      // The links lie outside the installation, whose files the check compares.
      {"USERS file that is a loop of links", {{4, links / "USERS"}}, {}},
      {"second PCBOARD.SYS a link into a missing folder", {{3, links / "PCBOARD.SYS"}}, {}},
      {"USERS name of 300 characters", {{4, std::string(300, 'U')}}, {}},
      {"the null device as the first PCBOARD.SYS", {{1, "/dev/null"}}, {}},
      {"an empty first PCBOARD.SYS", {}, [&] { write("PCB1/PCBOARD.SYS", ""); }},
  };
  std::regex prediction("fails: line \\d+: .* would end with error (\\d+) \\(.*\\) at line (\\d+)");
  for (const Case& c : cases) {
    reset();
    configure(c.overrides);
    if (c.set_up) c.set_up();
    ProgramRun checked = check();
    std::smatch found;
    // ASSERT ends the test when a case gives no prediction, because there would then be nothing to
    // compare the door against.
    ASSERT_TRUE(std::regex_search(checked.output, found, prediction)) << c.what << "\n" << checked.output;
    // The door runs outside check(), so it may write its log. The next case's reset() removes
    // PCB1/CALLERS and tndm$.bat again.
    ProgramRun door = run();
    // The door's message has two blanks on each side of each number and one blank before the
    // newline, as in "Error number  53  located at line  126 \n".
    std::string expected = "Error number  " + found[1].str() + "  located at line  " + found[2].str() + " \n";
    EXPECT_NE(door.output.find(expected), std::string::npos) << c.what << "\ncheck:\n" << checked.output
                                                             << "\ndoor:\n" << door.output;
  }
}

}  // namespace
}  // namespace tndm::testing
