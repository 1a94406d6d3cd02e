// The three programs' command lines: -h is --help, an argument a program does
// not understand is bad usage and touches nothing, and the recorder and the
// manager read the configuration file they are given, naming it as found.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/board_builders.h"
#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

// One twenty-second limit for every run in this file, so a program that never ends fails its test
// instead of holding up the suite.
const ProgramLimits kPrompt{.seconds = 20};

// Runs a program of the build in `directory` under the shared limit, with an empty fourth
// argument; the configuration tests below call run_program_at directly when they need kFakeTime.
ProgramRun run_built(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& directory) {
  return run_program(built_program(program), arguments, directory, {}, kPrompt);
}

// Counts the entries of `directory` in one walk; 0 means nothing was created, which is how each
// bad-usage case proves it touched nothing.
size_t entries_in(const std::string& directory) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(CommandLines, DashHIsHelpAndWhatAProgramDoesNotUnderstandIsBadUsage) {
  ScratchDir dir;
  // For each of the three programs, -h must exit 0 and print exactly what --help prints; the exit
  // code of --help itself is not checked here.
  for (const char* program : {"tndm", "tndmlink", "tndmmgr"}) {
    const ProgramRun help = run_built(program, {"--help"}, dir.path());
    const ProgramRun short_help = run_built(program, {"-h"}, dir.path());
    EXPECT_EQ(short_help.exit_code, 0) << program;
    EXPECT_EQ(short_help.output, help.output) << program;
  }
  // Each case pairs arguments with the first line of the complaint the program must print, which
  // is then followed at once by its usage text.
  const struct {
    const char* program;
    std::vector<std::string> arguments;
    std::string complaint;
  } cases[] = {
      {"tndm", {"--chek"}, "tndm: unknown option \"--chek\"\n"},
      {"tndm", {"--check", "-v"}, "tndm: unknown option \"-v\"\n"},
      {"tndmlink", {"--bogus"}, "tndmlink: unknown option \"--bogus\"\n"},
      {"tndmlink", {"NODE1.CFG", "NODE2.CFG"}, "tndmlink: one configuration file at most\n"},
      {"tndmmgr", {"lsit"}, "tndmmgr: no command \"lsit\"\n"},
      {"tndmmgr", {"--config"}, "tndmmgr: no command \"--config\"\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = run_built(c.program, c.arguments, dir.path());
    EXPECT_EQ(run.exit_code, 2) << c.complaint;
    // rfind(..., 0) == 0 is a starts-with test: for the second case the output must open with
    // "tndm: unknown option \"-v\"\nUsage: tndm".
    EXPECT_EQ(run.output.rfind(c.complaint + "Usage: " + c.program, 0), 0u) << run.output;
    // The scratch directory is shared by the help runs and all the cases, so a count of 0 here
    // also shows that no earlier run left a file behind.
    EXPECT_EQ(entries_in(dir.path()), 0u) << c.complaint << ": no file is made";
  }
}

TEST(CommandLines, RecorderAndManagerReadTheConfigurationTheyAreGiven) {
  RecorderBoard board;
  // The file is written as node2.cfg but named NODE2.CFG on the recorder's command line, so the
  // recorder must find it whatever its case.
  board.write("node2.cfg", configuration_lines(board.items));
  board.write("PCBOARD.SYS", door_info_for("FRED FIRSTBOARD"));
  board.write("USERS", user_record("SYSOP") + user_record("JOHN NEWUSER"));
  board.write("ALIAS.DAT", alias_head_records());

  // No tndM.CFG here: only the file named on the command line can be read.
  const ProgramRun recorder =
      run_program_at(kFakeTime, built_program("tndmlink"), {"NODE2.CFG"}, board.directory(), {}, kPrompt);
  EXPECT_EQ(recorder.exit_code, 0) << recorder.output;
  // The recorder appends one record after the head records, pairing FRED FIRSTBOARD with JOHN
  // NEWUSER, both flags 'N'.
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record("FRED FIRSTBOARD", "JOHN NEWUSER", 'N', 'N'));

  const ProgramRun listing = run_built("tndmmgr", {"NODE2.CFG", "list", "--csv"}, board.directory());
  EXPECT_EQ(listing.exit_code, 0) << listing.output;
  // The CSV lists only the appended pair, numbered 4.
  EXPECT_EQ(listing.output,
            "record,first_name,second_name,lock_flag,allow_flag,deleted\n4,FRED FIRSTBOARD,JOHN NEWUSER,N,N,N\n");
  // This time the configuration is given as a full path in its real lower case, and the record
  // number has leading zeros: 0000000004 still selects record 4, whose allow flag goes from N to
  // Y.
  const ProgramRun change = run_built("tndmmgr", {board.path("node2.cfg"), "allow", "0000000004"}, board.directory());
  EXPECT_EQ(change.output, "record 4 allowed\n");
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record("FRED FIRSTBOARD", "JOHN NEWUSER", 'N', 'Y'));
}

TEST(CommandLines, ManagerNamesTheConfigurationAsItFoundIt) {
  ScratchDir dir;
  write_file(dir / "TNDM.CFG", manager_configuration("TNDM.NAM", 22));
  ProgramRun run = run_built("tndmmgr", {"list"}, dir.path());
  // A configuration the manager cannot read to its end makes it exit 1, with error 62 naming the
  // file.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "tndmmgr: error 62 (Input past end of file) while reading TNDM.CFG\n");

  std::filesystem::create_directory(dir / "NODE2");
  write_file(dir / "NODE2/Node2.Cfg", manager_configuration("TNDM.NAM", 22));
  // A lower-case path with a backslash resolves to NODE2/Node2.Cfg, and the error names it with a
  // forward slash and the case found on disk.
  run = run_built("tndmmgr", {"node2\\node2.cfg", "list"}, dir.path());
  EXPECT_EQ(run.output, "tndmmgr: error 62 (Input past end of file) while reading NODE2/Node2.Cfg\n");
}

}  // namespace
}  // namespace tndm::testing
