// tndmmgr commands run in the test's process on a scratch board: which record
// a change picks, what is refused and left untouched, the pack's wait, the
// import's all-or-nothing, and every problem check reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "manager/command_run.h"
#include "platform/pause.h"
#include "support/manager_fixture.h"

namespace tndm {
void PrintTo(const CommandResult& r, std::ostream* out) {
  *out << "{exit " << r.exit_code << ",\noutput:\n" << r.output << "errors:\n" << r.errors << "}";
}
}  // namespace tndm

namespace tndm::testing {
namespace {

// The USERS file of the scratch board's tndM.CFG (line 4).
constexpr const char* kUsers = "ITEM4";

class Commands : public ManagerTest {
 protected:
  CommandResult command(std::initializer_list<std::string_view> arguments) { return run_command(arguments); }
};

const std::string kAnn = alias_record("ANN", "A2", 'N', 'Y');
const std::string kBob = alias_record("BOB", "B2", 'Y', 'N');
const std::string kGoneAnn = alias_record("", "A2", 'N', 'Y');

TEST_F(Commands, ChangesPickTheRecordByNumberOrTheFirstPairNotDeletedWithTheName) {
  struct Case {
    std::initializer_list<std::string_view> arguments;
    std::string after_5, after_6;  // records 5 and 6; 4 is a deleted pair that also names A2
    std::string output;
  };
  const Case cases[] = {
      {{"delete", "5"}, alias_record("", "A2"), kBob, "record 5 deleted\n"},
      {{"delete", "--second", "a2"}, alias_record("", "A2"), kBob, "record 5 deleted\n"},
      {{"lock", "--first", "ann"}, alias_record("ANN", "A2", 'Y', 'Y'), kBob, "record 5 locked\n"},
      {{"unlock", "--second", "B2"}, kAnn, alias_record("BOB", "B2", 'N', 'N'), "record 6 unlocked\n"},
      {{"allow", "6"}, kAnn, alias_record("BOB", "B2", 'Y', 'Y'), "record 6 allowed\n"},
      {{"disallow", "--first", "ANN"}, alias_record("ANN", "A2", 'N', 'N'), kBob, "record 5 disallowed\n"},
      {{"unlock", "5"}, kAnn, kBob, "record 5 was unlocked already\n"},
      {{"allow", "--second", "a2"}, kAnn, kBob, "record 5 was allowed already\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(*c.arguments.begin()));
    write_alias(alias_file({kGoneAnn, kAnn, kBob}));
    EXPECT_EQ(command(c.arguments), (CommandResult{0, c.output, ""}));
    EXPECT_EQ(alias(), alias_file({kGoneAnn, c.after_5, c.after_6}));
  }
}

TEST_F(Commands, AddGoesAfterTheLastRecordOnDiskAndSetsUpANewFile) {
  write_alias(alias_file({kAnn}) + kBob);  // record 5 came from a recorder
  EXPECT_EQ(command({"add", "cy", "c2", "--locked"}), (CommandResult{0, "added record 6\n", ""}));
  EXPECT_EQ(alias(), alias_file({kAnn, kBob, alias_record("CY", "C2", 'Y', 'Y')}));

  std::remove((dir / "TNDM.NAM").c_str());
  EXPECT_EQ(command({"add", "dee", "d2", "--not-allowed"}), (CommandResult{0, "added record 4\n", ""}));
  EXPECT_EQ(alias(), alias_file({alias_record("DEE", "D2", 'N', 'N')}));
}

TEST_F(Commands, RefusalsLeaveTheFileAsItWas) {
  struct Case {
    std::initializer_list<std::string_view> arguments;
    std::string errors;
  };
  const Case cases[] = {
      {{"delete", "7"}, "tndmmgr: no record 7: TNDM.NAM holds 6 records\n"},
      {{"lock", "--first", "cy"}, "tndmmgr: no pair has the first-board name \"CY\" in TNDM.NAM\n"},
      // Only the deleted pair 4 has the name now: it is passed over.
      {{"lock", "--second", "gone"}, "tndmmgr: no pair has the second-board name \"GONE\" in TNDM.NAM\n"},
  };
  const std::string before = alias_file({alias_record("", "GONE"), kAnn, kBob});
  for (const Case& c : cases) {
    write_alias(before);
    EXPECT_EQ(command(c.arguments), (CommandResult{1, "", c.errors}));
    EXPECT_EQ(alias(), before);
  }
}

TEST_F(Commands, FailuresOfTheRuntimeAreOneLineWithTheNumberAndText) {
  std::remove((dir / "tndM.CFG").c_str());
  EXPECT_EQ(command({"add", "a", "b"}),
            (CommandResult{1, "", "tndmmgr: error 53 (File not found) while reading tndM.CFG\n"}));

  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM", 22));
  EXPECT_EQ(command({"list"}),
            (CommandResult{1, "", "tndmmgr: error 62 (Input past end of file) while reading tndM.CFG\n"}));

  write_file(dir / "tndM.CFG", manager_configuration("NODIR/TNDM.NAM"));
  EXPECT_EQ(command({"add", "a", "b"}),
            (CommandResult{1, "", "tndmmgr: error 76 (Path not found) while opening the alias file NODIR/TNDM.NAM\n"}));

  write_file(dir / "tndM.CFG", manager_configuration(""));
  EXPECT_EQ(command({"add", "a", "b"}),
            (CommandResult{1, "", "tndmmgr: error 52 (Bad file name or number) while opening the alias file\n"}));
}

TEST_F(Commands, ListExportAndCheckWriteNothingAndRefuseAMissingFile) {
  for (std::string_view name : {"list", "export", "check"}) {
    EXPECT_EQ(command({name}), (CommandResult{1, "", "tndmmgr: error 53 (File not found) while opening the alias file TNDM.NAM\n"}));
    EXPECT_FALSE(file_exists(dir / "TNDM.NAM")) << name;
  }
  // A file too short for head records keeps its bytes.
  write_alias(kAnn);
  EXPECT_EQ(command({"list"}).exit_code, 0);
  EXPECT_EQ(command({"check"}).exit_code, 1);
  EXPECT_EQ(alias(), kAnn);
}

TEST_F(Commands, ListShowsRecordsFromFourOn) {
  write_alias(alias_file({kAnn, kGoneAnn}));
  EXPECT_EQ(command({"export"}), (CommandResult{0,
                                                "record,first_name,second_name,lock_flag,allow_flag,deleted\n"
                                                "4,ANN,A2,N,Y,N\n"
                                                "5,,A2,N,Y,Y\n",
                                                ""}));
  EXPECT_EQ(command({"list", "--csv"}), command({"export"}));
}

// Stands in for the one-second pause between tries; lets the other
// program close the alias file after `release_after` pauses.
class ClosingPause : public Pause {
 public:
  ClosingPause(int fd, size_t release_after) : fd_(fd), release_after_(release_after) { set_pause(this); }
  ~ClosingPause() override {
    set_pause(nullptr);
    if (fd_ >= 0) ::close(fd_);
  }
  void pause_seconds(int seconds) override {
    calls.push_back(seconds);
    if (calls.size() == release_after_ && fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  std::vector<int> calls;

 private:
  int fd_;
  size_t release_after_;
};

// A door on another node with the alias file open (shared).
int door_holding(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(Commands, PackWaitTriesARefusedPackAgainEverySecondUntilTheTimeIsUp) {
  const std::string before = alias_file({kAnn, kGoneAnn, kBob});
  write_alias(before);
  {
    ClosingPause pause(door_holding(dir / "TNDM.NAM"), 3);
    EXPECT_EQ(command({"pack", "--wait", "5"}),
              (CommandResult{0, "packed TNDM.NAM: 5 records kept, the backup is TNDM.BAK\n", ""}));
    EXPECT_EQ(pause.calls, (std::vector<int>{1, 1, 1}));
  }
  EXPECT_EQ(alias(), alias_file({kAnn, kBob}));
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), before);

  write_alias(before);
  ASSERT_EQ(::unlink((dir / "TNDM.BAK").c_str()), 0);
  ClosingPause pause(door_holding(dir / "TNDM.NAM"), 100);
  EXPECT_EQ(command({"pack", "--wait", "2"}),
            (CommandResult{1, "", "tndmmgr: error 70 while packing TNDM.NAM: TNDM.NAM is in use by another program\n"}));
  EXPECT_EQ(pause.calls, (std::vector<int>{1, 1}));
  EXPECT_EQ(alias(), before);
  // Each try waits for the file before it makes the backup.
  EXPECT_FALSE(file_exists(dir / "TNDM.BAK"));
  EXPECT_EQ(command({"pack"}).exit_code, 1);  // no --wait: one try
  EXPECT_EQ(pause.calls.size(), 2u);
}

TEST_F(Commands, ImportAddsEveryRowOrNothing) {
  const std::string heading = "record,first_name,second_name,lock_flag,allow_flag,deleted\n";
  write_alias(alias_file({kAnn}));
  write_file(dir / "bad.csv", heading + "1,CY,C2,N,Y,N\n2,DEE,D2,N,maybe,N\n");
  EXPECT_EQ(command({"import", "bad.csv"}),
            (CommandResult{1, "",
                           "tndmmgr: bad.csv line 3: allow_flag \"maybe\" is neither Y nor N\n"
                           "tndmmgr: nothing imported\n"}));
  EXPECT_EQ(alias(), alias_file({kAnn}));

  write_file(dir / "good.csv", heading + "1,CY,C2,N,Y,N\n2,,D2,Y,N,Y\n");
  EXPECT_EQ(command({"import", "good.csv"}), (CommandResult{0, "imported 2 pairs\n", ""}));
  EXPECT_EQ(alias(), alias_file({kAnn, alias_record("CY", "C2"), alias_record("", "D2", 'Y', 'N')}));

  EXPECT_EQ(command({"import", "missing.csv"}),
            (CommandResult{1, "", "tndmmgr: error 53 (File not found) while reading missing.csv\n"}));
  EXPECT_FALSE(file_exists(dir / "missing.csv"));
}

TEST_F(Commands, CheckReportsEachProblemRecordByRecord) {
  const std::string head = std::string(50, 'X') + "NY";
  write_alias(head + alias_record("XXXX", "XXXX") + head +
              alias_record("JOHN SMITH", "JSMITH") +            // 4
              alias_record("ANN", "AJONES", 'Y', 'N') +         // 5
              alias_record("JOHN SMITH", "JSMITH2") +           // 6
              alias_record("BOB", "JSMITH") +                   // 7
              alias_record("low", "LOW") +                      // 8
              alias_record("CTRL\x01", "CTRL2") +               // 9
              alias_record("FLAGS", "FLAGS2", 'y', ' ') +       // 10
              alias_record("0DD", "ODD2") +                     // 11
              alias_record("EMPTY", "") +                       // 12
              alias_record("", "JSMITH", 'x', 'x') +            // 13, deleted: passed over
              std::string(20, 'T'));                            // 14, cut short
  std::string users;
  for (const char* name : {"SYSOP", "JSMITH", "AJONES", "JSMITH2", "CTRL2", "FLAGS2", "ODD2"}) users += user_record(name);
  write_file(dir / kUsers, users);

  EXPECT_EQ(command({"check"}),
            (CommandResult{1,
                           "record 2: not a head record (25 \"X\" twice, \"NY\")\n"
                           "record 6: first-board name \"JOHN SMITH\" is paired in record 4 too: the door uses the "
                           "lower record\n"
                           "record 7: second-board name \"JSMITH\" is paired in record 4 too: two callers reach one "
                           "second-board account\n"
                           "record 8: first-board name \"low\" has lower case letters\n"
                           "record 8: second-board name \"LOW\" has no USERS record\n"
                           "record 9: first-board name \"CTRL\\x01\" holds control bytes\n"
                           "record 10: lock flag \"y\" is neither Y nor N\n"
                           "record 10: allow flag \" \" is neither Y nor N\n"
                           "record 11: the next pack drops this pair: a name begins with a byte below \"1\"\n"
                           "record 12: second-board name is empty\n"
                           "record 14: cut short: the file ends 20 bytes into it\n"
                           "TNDM.NAM: 11 problems\n",
                           ""}));
}

TEST_F(Commands, CheckOfASoundFileIsCleanAndAMissingUsersFileIsANote) {
  write_alias(alias_file({kAnn, kGoneAnn, kBob}));
  write_file(dir / kUsers, user_record("SYSOP") + user_record("A2") + user_record("B2"));
  EXPECT_EQ(command({"check"}), (CommandResult{0, "TNDM.NAM: no problems\n", ""}));

  std::remove((dir / kUsers).c_str());
  EXPECT_EQ(command({"check"}),
            (CommandResult{0,
                           "note: second-board names not looked up: error 53 (File not found) while reading ITEM4\n"
                           "TNDM.NAM: no problems\n",
                           ""}));
  EXPECT_FALSE(file_exists(dir / kUsers));
}

TEST_F(Commands, CheckFindsMissingHeadRecordsAndACutLastRecord) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string head = std::string(50, 'X') + "NY";
  const Case cases[] = {
      {"", {"record 1: head record missing", "record 2: head record missing", "record 3: head record missing"}},
      {head + head, {"record 3: head record missing"}},
      {head + head + head.substr(0, 51), {"record 3: head record missing", "record 3: cut short: the file ends 51 bytes into it"}},
      {alias_file({kAnn}).substr(0, 181), {"record 4: cut short: the file ends 25 bytes into it"}},
  };
  write_file(dir / kUsers, user_record("A2"));
  for (const Case& c : cases) {
    write_alias(c.bytes);
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    expected += "TNDM.NAM: " + std::to_string(c.lines.size()) + (c.lines.size() == 1 ? " problem\n" : " problems\n");
    EXPECT_EQ(command({"check"}), (CommandResult{1, expected, ""})) << c.bytes.size() << " bytes";
    EXPECT_EQ(alias(), c.bytes);
  }
}

}  // namespace
}  // namespace tndm::testing
