// The built tndmmgr with a command: each change leaves the same bytes as the
// screen command that makes it; import is all or nothing; the listings read
// back (JSON through Python, CSV through import) to the same names and
// bytes; check finds what is wrong; and adds and packs while recorders append
// lose no pair.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <sstream>

#include "program_children.h"
#include "support/board_builders.h"
#include "support/program_child.h"
#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

ProgramRun manager_command(const std::string& directory, const std::vector<std::string>& arguments) {
  return run_program(built_program("tndmmgr"), arguments, directory);
}

// The same, with standard output into the file `output` in `directory`;
// ProgramRun::output then holds standard error alone.
ProgramRun manager_command_into(const std::string& directory, const std::vector<std::string>& arguments,
                                const std::string& output) {
  std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" >" + output, built_program("tndmmgr")};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return run_program("/bin/sh", shell, directory);
}

const std::string kHeading = "record,first_name,second_name,lock_flag,allow_flag,deleted\n";

// A board with four pairs: ANN unlocked and allowed, a deleted pair, BOB
// locked and not allowed, and a pair whose first name begins with "0".
FileTree board() {
  return {
      {"tndM.CFG", manager_configuration("TNDM.NAM")},
      {"TNDM.NAM", alias_file({alias_record("ANN", "A2", 'N', 'Y'), alias_record("", "GONE"),
                               alias_record("BOB", "B2", 'Y', 'N'), alias_record("0DD", "ODD")})},
      {"pairs.csv", kHeading + "1,cy,c2,N,Y,N\n2,dee,d2,y,n,N\n"},
  };
}

TEST(ManagerCommand, EachCommandLeavesTheBytesOfTheScreenCommand) {
  struct Case {
    std::vector<std::string> arguments;
    std::string keys;  // typed on the screen for the same change
  };
  const Case cases[] = {
      {{"add", "cy", "c2"}, "N\ncy\nc2\n\n\n"},
      {{"add", "dee", "d2", "--locked", "--not-allowed"}, "N\ndee\nd2\ny\nn\n"},
      {{"delete", "4"}, "4\nD\nY\n"},
      {{"delete", "--first", "bob"}, "S\nbob\nD\nY\n"},
      {{"delete", "--second", "b2"}, "F\nb2\nD\nY\n"},
      {{"lock", "4"}, "4\nL\n"},
      {{"unlock", "--first", "bob"}, "S\nbob\nL\n"},
      {{"allow", "6"}, "6\nA\n"},
      {{"disallow", "--second", "a2"}, "F\na2\nA\n"},
      {{"pack"}, "P\n"},
      {{"import", "pairs.csv"}, "N\ncy\nc2\n\n\nN\ndee\nd2\ny\nn\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    ScratchDir screen, command;
    write_tree(screen.path(), board());
    write_tree(command.path(), board());
    ASSERT_EQ(run_in_child(screen.path(), [&] { manager_program(c.keys); }).exit_code, 0);
    ProgramRun run = manager_command(command.path(), c.arguments);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    FileTree after = read_tree(command.path());
    // An import keeps the file as it was in the backup, to put back should it be stopped.
    if (c.arguments[0] == "import") {
      EXPECT_EQ(after["TNDM.BAK"], board().at("TNDM.NAM"));
      after.erase("TNDM.BAK");
    }
    EXPECT_EQ(after, read_tree(screen.path()));  // the alias file and any backup
  }
}

TEST(ManagerCommand, ANewAliasFileGetsTheHeadRecordsAsOnTheScreen) {
  ScratchDir screen, command;
  for (const ScratchDir* dir : {&screen, &command}) write_file(*dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  ASSERT_EQ(run_in_child(screen.path(), [] { manager_program("N\ncy\nc2\n\n\n"); }).exit_code, 0);
  EXPECT_EQ(manager_command(command.path(), {"add", "cy", "c2"}).exit_code, 0);
  EXPECT_EQ(read_file(command / "TNDM.NAM"), read_file(screen / "TNDM.NAM"));
  EXPECT_EQ(read_file(command / "TNDM.NAM"), alias_file({alias_record("CY", "C2")}));
}

TEST(ManagerCommand, ImportOfACsvWithABadRowAddsNothing) {
  ScratchDir dir;
  write_tree(dir.path(), board());
  write_file(dir / "bad.csv", kHeading + "1,CY,C2,N,Y,N\n2,DEE,D2,N,Y\n3,EVE,E2,N,Y,N\n");
  ProgramRun run = manager_command(dir.path(), {"import", "bad.csv"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "tndmmgr: bad.csv line 3: 6 columns expected, found 5\ntndmmgr: nothing imported\n");
  EXPECT_EQ(read_tree(dir.path()), [] {
    FileTree unchanged = board();
    unchanged["bad.csv"] = kHeading + "1,CY,C2,N,Y,N\n2,DEE,D2,N,Y\n3,EVE,E2,N,Y,N\n";
    return unchanged;
  }());
}

TEST(ManagerCommand, AListingThatCannotBeWrittenIsAFailure) {
  ScratchDir dir;
  write_tree(dir.path(), board());
  ProgramRun run = manager_command_into(dir.path(), {"export"}, "/dev/full");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "tndmmgr: error 61 (Disk full) while writing standard output\n");
}

// Names that CSV and JSON must carry: commas, quotes, blanks at the start,
// bytes of the DOS set above 0x7F, a control byte, 25 characters.
const std::vector<std::string> kAwkwardPairs = {
    alias_record("SMITH, JOHN", "SAY \"HI\"", 'N', 'Y'),
    alias_record("", " LEADING BLANK", 'Y', 'N'),
    alias_record("M\x9A" "LLER \xE1\xFF", "\x80\xB0\xDB", 'Y', 'Y'),
    alias_record("ABCDEFGHIJKLMNOPQRSTUVWXY", "BELL\x07", 'N', 'N'),
};

TEST(ManagerCommand, ListJsonParsesAsJsonAndGivesTheBytesThroughCodePage437) {
  ScratchDir dir;
  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  write_file(dir / "TNDM.NAM", alias_file({kAwkwardPairs[0], kAwkwardPairs[1], kAwkwardPairs[2], kAwkwardPairs[3]}));
  ProgramRun run = manager_command_into(dir.path(), {"list", "--json"}, "pairs.json");
  ASSERT_EQ(run.exit_code, 0) << run.output;

  // Python's own code page 437 turns each name back into the file's bytes.
  const char* script =
      "import json\n"
      "for p in json.load(open('pairs.json', encoding='utf-8')):\n"
      "    f = p['first_name'].encode('cp437').ljust(25) + p['second_name'].encode('cp437').ljust(25)\n"
      "    f += (p['lock_flag'] + p['allow_flag']).encode('cp437')\n"
      "    print(p['record'], f.hex(), p['deleted'])\n";
  ProgramRun python = run_program("/usr/bin/python3", {"-c", script}, dir.path());
  ASSERT_EQ(python.exit_code, 0) << python.output;
  std::ostringstream expected;
  for (size_t i = 0; i < kAwkwardPairs.size(); ++i) {
    expected << i + 4 << " ";
    for (unsigned char byte : kAwkwardPairs[i]) expected << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 15];
    expected << (i == 1 ? " True" : " False") << "\n";
  }
  EXPECT_EQ(python.output, expected.str());
}

TEST(ManagerCommand, ListCsvImportedIntoANewFileGivesAnIdenticalFile) {
  ScratchDir from, into;
  const std::string original = alias_file({kAwkwardPairs[0], kAwkwardPairs[1], kAwkwardPairs[2],
                                           alias_record("ABCDEFGHIJKLMNOPQRSTUVWXY", "Z", 'N', 'N')});
  write_file(from / "tndM.CFG", manager_configuration("TNDM.NAM"));
  write_file(from / "TNDM.NAM", original);
  ProgramRun listed = manager_command_into(from.path(), {"list", "--csv"}, "pairs.csv");
  ASSERT_EQ(listed.exit_code, 0) << listed.output;
  EXPECT_EQ(manager_command_into(from.path(), {"export"}, "exported.csv").exit_code, 0);
  EXPECT_EQ(read_file(from / "exported.csv"), read_file(from / "pairs.csv"));

  write_file(into / "tndM.CFG", manager_configuration("NEW.NAM"));
  ProgramRun imported = manager_command(into.path(), {"import", from / "pairs.csv"});
  EXPECT_EQ(imported.exit_code, 0) << imported.output;
  EXPECT_EQ(read_file(into / "NEW.NAM"), original);
}

TEST(ManagerCommand, CheckFindsEachProblemAndPassesASoundFile) {
  ScratchDir dir;
  // The USERS file through a drive letter, as a board's configuration names it.
  std::string configuration = manager_configuration("TNDM.NAM");
  configuration.replace(configuration.find("ITEM4"), 5, "C:\\PCB2\\USERS");
  write_file(dir / "tndM.CFG", configuration);
  ::mkdir((dir / "PCB2").c_str(), 0755);
  write_file(dir / "PCB2/USERS", user_record("SYSOP") + user_record("A2") + user_record("B2"));
  const std::vector<std::string> environment{"TNDM_DRIVE_C=" + dir.path()};

  write_file(dir / "TNDM.NAM", alias_file({alias_record("ANN", "A2"), alias_record("", "B2"), alias_record("BOB", "B2")}));
  ProgramRun clean = run_program(built_program("tndmmgr"), {"check"}, dir.path(), environment);
  EXPECT_EQ(clean.exit_code, 0);
  EXPECT_EQ(clean.output, "TNDM.NAM: no problems\n");

  struct Case {
    std::string records;  // after the head records
    std::string line;
  };
  const std::string head = std::string(50, 'X') + "NY";
  const Case cases[] = {
      {alias_record("ANN", "A2") + alias_record("ANN", "B2"),
       "record 5: first-board name \"ANN\" is paired in record 4 too: the door uses the lower record"},
      {alias_record("ANN", "A2") + alias_record("BOB", "A2"),
       "record 5: second-board name \"A2\" is paired in record 4 too: two callers reach one second-board account"},
      {alias_record("ann", "A2"), "record 4: first-board name \"ann\" has lower case letters"},
      {alias_record("AN\x1B", "A2"), "record 4: first-board name \"AN\\x1B\" holds control bytes"},
      {alias_record("ANN", "A2", 'X', 'Y'), "record 4: lock flag \"X\" is neither Y nor N"},
      {alias_record("ANN", "A2", 'N', 'y'), "record 4: allow flag \"y\" is neither Y nor N"},
      {alias_record("ANN", "NOBODY"), "record 4: second-board name \"NOBODY\" has no USERS record"},
      {alias_record("ANN", "A2").substr(0, 30), "record 4: cut short: the file ends 30 bytes into it"},
  };
  for (const Case& c : cases) {
    write_file(dir / "TNDM.NAM", head + head + head + c.records);
    ProgramRun run = run_program(built_program("tndmmgr"), {"check"}, dir.path(), environment);
    EXPECT_EQ(run.exit_code, 1) << c.line;
    EXPECT_EQ(run.output, c.line + "\nTNDM.NAM: 1 problem\n");
  }
  write_file(dir / "TNDM.NAM", head + head);
  EXPECT_EQ(run_program(built_program("tndmmgr"), {"check"}, dir.path(), environment).output,
            "record 3: head record missing\nTNDM.NAM: 1 problem\n");
}

// Recorders on three nodes append pair after pair to one alias file until
// told to stop, so they run through every add and pack of the sysop's
// script, which packs with --wait. Every pair, the recorders' and the script's, must be in the file
// at the end, once, and the deleted pairs gone.
TEST(ManagerCommand, AddsAndWaitingPacksWhileRecordersAppendLoseNoPair) {
  constexpr int kNodes = 3;
  // Only a bound on a run that goes wrong: the recorders stop when told.
  constexpr int kMostRounds = 3000;
  ScratchDir shared;
  const std::string alias_path = shared / "ALIAS.DAT";
  const std::string stop_path = shared / "STOP";
  write_file(shared / "tndM.CFG", manager_configuration(alias_path));
  std::set<std::string> expected = {name25("ANN") + name25("A2"), name25("BOB") + name25("B2")};
  write_file(alias_path, alias_file({alias_record("ANN", "A2"), alias_record("", "GONE 1"), alias_record("BOB", "B2"),
                                     alias_record("", "GONE 2")}));

  std::vector<std::unique_ptr<RecorderBoard>> nodes;
  std::vector<pid_t> children;
  for (int node = 1; node <= kNodes; ++node) {
    auto board = std::make_unique<RecorderBoard>();
    board->items[12] = alias_path;
    board->write_configuration();
    pid_t child = ::fork();
    if (child == 0) {
      int rounds = 0;
      while (rounds < kMostRounds && !file_exists(stop_path)) {
        ++rounds;
        std::string suffix = std::to_string(node) + "-" + std::to_string(rounds);
        board->write("PCBOARD.SYS", door_info_for("CALLER " + suffix));
        board->write("USERS", user_record("SYSOP") + user_record("NEW USER " + suffix));
        if (board->run().exit_code != 0) ::_exit(2);
        ::usleep(20000);  // callers come and go: the file is not open all the time
      }
      board->write("ROUNDS", std::to_string(rounds));
      ::_exit(0);
    }
    children.push_back(child);
    nodes.push_back(std::move(board));
  }

  std::vector<ProgramRun> runs;
  for (int i = 1; i <= 6; ++i) {
    runs.push_back(manager_command(shared.path(), {"add", "SCRIPT " + std::to_string(i), "S2 " + std::to_string(i)}));
    expected.insert(name25("SCRIPT " + std::to_string(i)) + name25("S2 " + std::to_string(i)));
    if (i % 2 == 0) runs.push_back(manager_command(shared.path(), {"pack", "--wait", "120"}));
  }
  write_file(stop_path, "");
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a recorder failed";
  }
  for (const ProgramRun& run : runs) EXPECT_EQ(run.exit_code, 0) << run.output;

  for (int node = 1; node <= kNodes; ++node) {
    int rounds = std::stoi(nodes[node - 1]->read("ROUNDS"));
    EXPECT_LT(rounds, kMostRounds) << "the recorders stopped before the script ended";
    for (int round = 1; round <= rounds; ++round) {
      std::string suffix = std::to_string(node) + "-" + std::to_string(round);
      expected.insert(name25("CALLER " + suffix) + name25("NEW USER " + suffix));
    }
  }
  const std::string alias = read_file(alias_path);
  ASSERT_EQ(alias.size() % 52, 0u);
  EXPECT_EQ(alias.substr(0, 3 * 52), alias_head_records());
  std::multiset<std::string> pairs;
  for (size_t at = 3 * 52; at < alias.size(); at += 52) pairs.insert(alias.substr(at, 50));
  EXPECT_EQ(pairs, std::multiset<std::string>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace tndm::testing
