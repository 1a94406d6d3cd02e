// tndmmgr commands run in the test's process on a scratch board: which record
// a change picks, what is refused and left untouched, the pack's wait, the
// import's all-or-nothing, and every problem check reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "manager/command/command_run.h"
#include "platform/os/simulated_clock.h"
#include "support/manager_fixture.h"

namespace tndm {
// gtest finds this printer by argument-dependent lookup because it sits in namespace tndm. A
// failed comparison of two results then shows the exit code, the output and the errors on separate
// lines.
void PrintTo(const CommandResult& r, std::ostream* out) {
  *out << "{exit " << r.exit_code << ",\noutput:\n" << r.output << "errors:\n" << r.errors << "}";
}
}  // namespace tndm

namespace tndm::testing {
namespace {

// The USERS file of the scratch board's tndM.CFG (line 4).
constexpr const char* kUsers = "ITEM4";

// Runs tndmmgr commands in this process against the scratch board in dir that ManagerTest
// provides.
class Commands : public ManagerTest {
 protected:
  CommandResult command(std::initializer_list<std::string_view> arguments) { return run_command(arguments); }
};

// In the files built below, ANN (lock N, allow Y) is record 5 and BOB (lock Y, allow N) is record
// 6.
const std::string kAnn = alias_record("ANN", "A2", 'N', 'Y');
const std::string kBob = alias_record("BOB", "B2", 'Y', 'N');
// An empty first name marks a deleted pair; its second name A2 is still in the record.
const std::string kGoneAnn = alias_record("", "A2", 'N', 'Y');

TEST_F(Commands, ChangesPickTheRecordByNumberOrTheFirstPairNotDeletedWithTheName) {
  struct Case {
    std::initializer_list<std::string_view> arguments;
    std::string after_5, after_6;  // records 5 and 6; 4 is a deleted pair that also names A2
    std::string output;
  };
  // "a2" and "ann" find A2 and ANN, so names are upper-cased before the search. Record 4 also
  // names A2 but is deleted, so it is passed over. Delete empties the first name and keeps the
  // second. Setting a flag that is already set is reported as "already", and the record stays the
  // same.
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
    // Each case starts from the same three records, so no case sees the change made by an earlier
    // one.
    write_alias(alias_file({kGoneAnn, kAnn, kBob}));
    // Success means exit 0, one line of output and nothing on errors.
    EXPECT_EQ(command(c.arguments), (CommandResult{0, c.output, ""}));
    EXPECT_EQ(alias(), alias_file({kGoneAnn, c.after_5, c.after_6}));
  }
}

TEST_F(Commands, AddGoesAfterTheLastRecordOnDiskAndSetsUpANewFile) {
  // kBob is appended after the built file, so the new pair goes after it, at record 6, as if a
  // recorder had added record 5.
  write_alias(alias_file({kAnn}) + kBob);  // record 5 came from a recorder
  EXPECT_EQ(command({"add", "cy", "c2", "--locked"}), (CommandResult{0, "added record 6\n", ""}));
  EXPECT_EQ(alias(), alias_file({kAnn, kBob, alias_record("CY", "C2", 'Y', 'Y')}));

  // The names of a deleted pair are free again.
  write_alias(alias_file({alias_record("", "GONE")}));
  // The deleted record 4 still names GONE, yet "gone gone" is taken as the new record 5.
  EXPECT_EQ(command({"add", "gone", "gone"}), (CommandResult{0, "added record 5\n", ""}));

  std::remove((dir / "TNDM.NAM").c_str());
  EXPECT_EQ(command({"add", "dee", "d2", "--not-allowed"}), (CommandResult{0, "added record 4\n", ""}));
  EXPECT_EQ(alias(), alias_file({alias_record("DEE", "D2", 'N', 'N')}));
}

// Every refusal exits 1 with nothing on output and one error line, and the file keeps every byte.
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
      // The head records are no pairs: no command changes them.
      {{"delete", "2"}, "tndmmgr: record 2 is a head record: records 1 to 3 stay as they are\n"},
      {{"lock", "1"}, "tndmmgr: record 1 is a head record: records 1 to 3 stay as they are\n"},
      {{"disallow", "3"}, "tndmmgr: record 3 is a head record: records 1 to 3 stay as they are\n"},
      {{"delete", "--first", "XXXXXXXXXXXXXXXXXXXXXXXXX"},
       "tndmmgr: record 1 is a head record: records 1 to 3 stay as they are\n"},
      // A new pair whose names the door or the next pack would not take.
      {{"add", " cy", "c2"},
       "tndmmgr: first_name \" CY\" begins with a blank, and the next pack would drop the pair: nothing added\n"},
      {{"add", "cy", " c2"},
       "tndmmgr: second_name \" C2\" begins with a blank, and the next pack would drop the pair: nothing added\n"},
      {{"add", "ann", "a3"}, "tndmmgr: first_name \"ANN\" already has a pair (record 5): nothing added\n"},
      {{"add", "cy", "b2"}, "tndmmgr: second_name \"B2\" already has a pair (record 6): nothing added\n"},
  };
  // Records 4 (deleted GONE), 5 (ANN) and 6 (BOB), which is why the first case reports 6 records.
  const std::string before = alias_file({alias_record("", "GONE"), kAnn, kBob});
  for (const Case& c : cases) {
    write_alias(before);
    EXPECT_EQ(command(c.arguments), (CommandResult{1, "", c.errors}));
    EXPECT_EQ(alias(), before);
  }
}

// Runtime errors come as one line on errors with the error number, the text and what was being
// done.
TEST_F(Commands, FailuresOfTheRuntimeAreOneLineWithTheNumberAndText) {
  std::remove((dir / "tndM.CFG").c_str());
  EXPECT_EQ(command({"add", "a", "b"}),
            (CommandResult{1, "", "tndmmgr: error 53 (File not found) while reading tndM.CFG\n"}));

  // This configuration ends before the reader has all it needs, so the read fails with error 62.
  write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM", 22));
  EXPECT_EQ(command({"list"}),
            (CommandResult{1, "", "tndmmgr: error 62 (Input past end of file) while reading tndM.CFG\n"}));

  // The alias file's directory does not exist, which gives error 76.
  write_file(dir / "tndM.CFG", manager_configuration("NODIR/TNDM.NAM"));
  EXPECT_EQ(command({"add", "a", "b"}),
            (CommandResult{1, "", "tndmmgr: error 76 (Path not found) while opening the alias file NODIR/TNDM.NAM\n"}));

  // An empty alias file name gives error 52, and the message names no file.
  write_file(dir / "tndM.CFG", manager_configuration(""));
  EXPECT_EQ(command({"add", "a", "b"}),
            (CommandResult{1, "", "tndmmgr: error 52 (Bad file name or number) while opening the alias file\n"}));
}

// These commands only read: a missing alias file is refused and is not created.
TEST_F(Commands, ListExportAndCheckWriteNothingAndRefuseAMissingFile) {
  for (std::string_view name : {"list", "export", "check"}) {
    EXPECT_EQ(command({name}), (CommandResult{1, "", "tndmmgr: error 53 (File not found) while opening the alias file TNDM.NAM\n"}));
    EXPECT_FALSE(file_exists(dir / "TNDM.NAM")) << name;
  }
  // A file too short for head records keeps its bytes.
  write_alias(kAnn);
  // One record is shorter than the three head records. List still succeeds, check finds problems,
  // and the bytes stay the same.
  EXPECT_EQ(command({"list"}).exit_code, 0);
  EXPECT_EQ(command({"check"}).exit_code, 1);
  EXPECT_EQ(alias(), kAnn);
}

// Head records are not listed. The deleted column is Y for the pair whose first name is empty.
TEST_F(Commands, ListShowsRecordsFromFourOn) {
  write_alias(alias_file({kAnn, kGoneAnn}));
  EXPECT_EQ(command({"export"}), (CommandResult{0,
                                                "record,first_name,second_name,lock_flag,allow_flag,deleted\n"
                                                "4,ANN,A2,N,Y,N\n"
                                                "5,,A2,N,Y,Y\n",
                                                ""}));
  EXPECT_EQ(command({"list", "--csv"}), command({"export"}));
}

// The clock of the one-second waits between tries, which pass at once;
// lets the other program close the alias file after `release_after` waits.
class ClosingClock : public SimulatedClock {
 public:
  // Installs itself with set_clock, so the command's one-second waits go through this clock. The
  // destructor removes it and closes the door's descriptor if it is still open.
  ClosingClock(int fd, size_t release_after) : fd_(fd), release_after_(release_after) { set_clock(this); }
  ~ClosingClock() override {
    set_clock(nullptr);
    if (fd_ >= 0) ::close(fd_);
  }
  // Logs each wait in whole seconds (1000 ms → 1). After the release_after_-th wait it closes the
  // descriptor, so the next try finds the file free. With release_after 3 the waits are {1, 1, 1}.
  void sleep_for(std::chrono::milliseconds span) override {
    SimulatedClock::sleep_for(span);
    waits.push_back(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(span).count()));
    if (waits.size() == release_after_ && fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  // Whole seconds of each wait the command made, in order.
  std::vector<int> waits;  // in seconds

 private:
  // The door's descriptor. It becomes -1 once closed, or is negative from the start if
  // door_holding failed.
  int fd_;
  // The number of waits before the door lets go. 100 is more than any command here waits, so such
  // a door holds to the end.
  size_t release_after_;
};

// A door on another node with the alias file open (shared).
int door_holding(const std::string& path) {
  // Returns the open descriptor with a shared hold, or -1 if the hold fails (the descriptor is
  // closed first). If open itself fails, its negative result is returned.
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd >= 0 && !hold_shared_as_another_program(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(Commands, PackWaitTriesARefusedPackAgainEverySecondUntilTheTimeIsUp) {
  const std::string before = alias_file({kAnn, kGoneAnn, kBob});
  write_alias(before);
  {
    // The door lets go after three waits and --wait allows 5 seconds. Three refused tries each
    // wait one second, and the fourth try packs. "5 records kept" counts the 3 head records plus
    // ANN and BOB; the deleted pair goes.
    ClosingClock clock(door_holding(dir / "TNDM.NAM"), 3);
    EXPECT_EQ(command({"pack", "--wait", "5"}),
              (CommandResult{0, "packed TNDM.NAM: 5 records kept, the backup is TNDM.BAK\n", ""}));
    EXPECT_EQ(clock.waits, (std::vector<int>{1, 1, 1}));
  }
  EXPECT_EQ(alias(), alias_file({kAnn, kBob}));
  // The backup holds the file exactly as it was before the pack.
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), before);

  write_alias(before);
  ASSERT_EQ(::unlink((dir / "TNDM.BAK").c_str()), 0);
  ClosingClock clock(door_holding(dir / "TNDM.NAM"), 100);
  // The door never lets go. --wait 2 allows two one-second waits, then the pack gives up with
  // error 70.
  EXPECT_EQ(command({"pack", "--wait", "2"}),
            (CommandResult{1, "", "tndmmgr: error 70 while packing TNDM.NAM: TNDM.NAM is in use by another program\n"}));
  EXPECT_EQ(clock.waits, (std::vector<int>{1, 1}));
  EXPECT_EQ(alias(), before);
  // Each try waits for the file before it makes the backup.
  EXPECT_FALSE(file_exists(dir / "TNDM.BAK"));
  // A pack without --wait makes no wait, so the count stays at the two waits from before.
  EXPECT_EQ(command({"pack"}).exit_code, 1);  // no --wait: one try
  EXPECT_EQ(clock.waits.size(), 2u);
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

  // The record column does not place the rows: they go after ANN as records 5 and 6. The row with
  // an empty first name comes in as a deleted pair.
  write_file(dir / "good.csv", heading + "1,CY,C2,N,Y,N\n2,,D2,Y,N,Y\n");
  EXPECT_EQ(command({"import", "good.csv"}), (CommandResult{0, "imported 2 pairs\n", ""}));
  EXPECT_EQ(alias(), alias_file({kAnn, alias_record("CY", "C2"), alias_record("", "D2", 'Y', 'N')}));

  EXPECT_EQ(command({"import", "missing.csv"}),
            (CommandResult{1, "", "tndmmgr: error 53 (File not found) while reading missing.csv\n"}));
  // A missing CSV is reported with error 53 and is not created.
  EXPECT_FALSE(file_exists(dir / "missing.csv"));
}

TEST_F(Commands, ImportRefusesRowsWhoseNamesHaveALivePairOrRepeat) {
  const std::string heading = "record,first_name,second_name,lock_flag,allow_flag,deleted\n";
  const std::string before = alias_file({kGoneAnn, kAnn, kBob});
  write_alias(before);
  write_file(dir / "pairs.csv", heading +
                                    "1,CY,C2,N,Y,N\n"     // line 2: new
                                    "2,ann,X2,N,Y,N\n"    // 3: ANN has record 5
                                    "3,DEE,b2,N,Y,N\n"    // 4: B2 has record 6
                                    "4,cy,E2,N,Y,N\n"     // 5: CY repeats line 2
                                    "5,,A2,N,Y,Y\n"       // 6: a deleted pair clashes with nothing
                                    "6,FAY,C2,N,Y,N\n");  // 7: C2 repeats line 2
  EXPECT_EQ(command({"import", "pairs.csv"}),
            (CommandResult{1, "",
                           "tndmmgr: pairs.csv line 3: first_name \"ANN\" already has a pair (record 5)\n"
                           "tndmmgr: pairs.csv line 4: second_name \"B2\" already has a pair (record 6)\n"
                           "tndmmgr: pairs.csv line 5: first_name \"CY\" already has a pair (line 2)\n"
                           "tndmmgr: pairs.csv line 7: second_name \"C2\" already has a pair (line 2)\n"
                           "tndmmgr: nothing imported\n"}));
  EXPECT_EQ(alias(), before);
  // Neither a refused nor a plain import writes a backup.
  EXPECT_FALSE(file_exists(dir / "TNDM.BAK"));

  // No more records than an alias file can take, with those already there.
  std::vector<std::string> pairs;
  // 32762 pairs plus the 3 head records make 32765 records. Three more rows would make 32768,
  // above the limit of 32767; two make exactly 32767 and are taken.
  for (int n = 1; n <= 32762; ++n) pairs.push_back(alias_record("P" + std::to_string(n), "Q" + std::to_string(n)));
  const std::string nearly_full = alias_file(pairs);
  write_alias(nearly_full);
  write_file(dir / "pairs.csv", heading + "1,CY,C2,N,Y,N\n2,DEE,D2,N,Y,N\n3,EVE,E2,N,Y,N\n");
  EXPECT_EQ(command({"import", "pairs.csv"}),
            (CommandResult{1, "",
                           "tndmmgr: pairs.csv holds 3 rows; with the 32765 records there, more than the 32767 an "
                           "alias file can take\n"
                           "tndmmgr: nothing imported\n"}));
  EXPECT_EQ(alias(), nearly_full);
  write_file(dir / "pairs.csv", heading + "1,CY,C2,N,Y,N\n2,DEE,D2,N,Y,N\n");
  EXPECT_EQ(command({"import", "pairs.csv"}), (CommandResult{0, "imported 2 pairs\n", ""}));
}

TEST_F(Commands, ImportReplaceKeepsTheHeadRecordsAndPutsTheFilesPairsInItsOrder) {
  const std::string heading = "record,first_name,second_name,lock_flag,allow_flag,deleted\n";
  const std::string odd_head = alias_record("", "HEAD", 'Y', 'N');
  // Record 2 is not a normal head record. Replace keeps all three head records byte for byte,
  // whatever they hold.
  const std::string before = alias_head_record() + odd_head + alias_head_record() + kAnn + kGoneAnn + kBob;
  write_alias(before);
  // Rows go in the file's order, whatever their record column says, even when it is empty. Names
  // are upper-cased, so "ann","a2" becomes ANN A2.
  write_file(dir / "pairs.csv", heading + "6,BOB,B2,N,N,N\n,,OLD,N,Y,Y\n5,ann,a2,Y,Y,N\n");
  EXPECT_EQ(command({"import", "--replace", "pairs.csv"}),
            (CommandResult{0, "replaced the pairs of TNDM.NAM by 3 pairs, the backup is TNDM.BAK\n", ""}));
  EXPECT_EQ(alias(), alias_head_record() + odd_head + alias_head_record() + alias_record("BOB", "B2", 'N', 'N') +
                         alias_record("", "OLD") + alias_record("ANN", "A2", 'Y', 'Y'));
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), before);

  // A name twice in the file is refused; the pairs in the alias file are not
  // looked at, since they go.
  const std::string replaced = alias();
  write_file(dir / "pairs.csv", heading + "1,ANN,A2,N,Y,N\n2,BOB,A2,N,Y,N\n");
  EXPECT_EQ(command({"import", "--replace", "pairs.csv"}),
            (CommandResult{1, "",
                           "tndmmgr: pairs.csv line 3: second_name \"A2\" already has a pair (line 2)\n"
                           "tndmmgr: nothing imported\n"}));
  EXPECT_EQ(alias(), replaced);

  // Refused while another program has the file open, and waited for with --wait.
  write_file(dir / "pairs.csv", heading + "1,CY,C2,N,Y,N\n");
  {
    // The door never lets go and no --wait is given, so both the replacing and the plain import
    // are refused at once.
    ClosingClock clock(door_holding(dir / "TNDM.NAM"), 100);
    EXPECT_EQ(command({"import", "--replace", "pairs.csv"}),
              (CommandResult{1, "",
                             "tndmmgr: error 70 while replacing the pairs of TNDM.NAM: TNDM.NAM is in use by another "
                             "program\n"}));
    // A plain import holds the file too, so that no program appends behind rows a stop takes back.
    EXPECT_EQ(command({"import", "pairs.csv"}),
              (CommandResult{1, "",
                             "tndmmgr: error 70 while adding pairs to TNDM.NAM: TNDM.NAM is in use by another "
                             "program\n"}));
    EXPECT_EQ(alias(), replaced);
  }
  // The door lets go after two waits, well inside --wait 5, so the third try replaces the pairs.
  ClosingClock clock(door_holding(dir / "TNDM.NAM"), 2);
  EXPECT_EQ(command({"import", "--replace", "--wait", "5", "pairs.csv"}).exit_code, 0);
  EXPECT_EQ(clock.waits, (std::vector<int>{1, 1}));
  EXPECT_EQ(alias(), alias_head_record() + odd_head + alias_head_record() + alias_record("CY", "C2"));
}

// An alias file whose name ends in .BAK would be its own backup: every
// whole-file change refuses it before it writes anything.
TEST_F(Commands, AnAliasFileNamedLikeItsBackupIsNeitherPackedNorImportedInto) {
  const std::string before = alias_file({kAnn, kGoneAnn});
  write_file(dir / "pairs.csv", "record,first_name,second_name,lock_flag,allow_flag,deleted\n1,CY,C2,N,Y,N\n");
  // A lower-case name is refused as well, so the .BAK ending is matched regardless of case.
  for (const std::string name : {"ALIASES.BAK", "tndm.bak"}) {
    write_file(dir / "tndM.CFG", manager_configuration(name));
    write_file(dir / name, before);
    // The backup name is the alias name with its last three characters made "BAK": "tndm.bak"
    // gives "tndm.BAK" and "ALIASES.BAK" gives itself.
    const std::string refusal = "tndmmgr: error 52 while %s " + name + ": " + name + " ends in .BAK, so it would " +
                                "be its own backup " + name.substr(0, name.size() - 3) + "BAK: nothing was changed; " +
                                "give the alias file another name (line 12)\n";
    // Puts the action of each command in place of "%s".
    auto refused = [&](const char* doing) {
      std::string text = refusal;
      return text.replace(text.find("%s"), 2, doing);
    };
    EXPECT_EQ(command({"pack"}), (CommandResult{1, "", refused("packing")}));
    EXPECT_EQ(command({"import", "pairs.csv"}), (CommandResult{1, "", refused("adding pairs to")}));
    EXPECT_EQ(command({"import", "--replace", "pairs.csv"}), (CommandResult{1, "", refused("replacing the pairs of")}));
    EXPECT_EQ(read_file(dir / name), before);
    // The listing shows that no backup or other file was left behind.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries.insert(entry.path().filename());
    EXPECT_EQ(entries, (std::set<std::string>{name, "pairs.csv", "tndM.CFG"}));
    // Removed so that the next name's run finds only its own alias file.
    std::remove((dir / name).c_str());
  }
}

TEST_F(Commands, CheckReportsEachProblemRecordByRecord) {
  // A head record is 52 bytes: "X" 25 times for each name, then the flags N and Y.
  const std::string head = std::string(50, 'X') + "NY";
  // Record 2 holds only four X's per name, so it is no head record. Record 13 is deleted, so its
  // bad flags and its JSMITH clash go unreported.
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
  // Second-board name LOW is the only one without a USERS record. The empty name in record 12 is
  // reported as empty rather than as missing.
  for (const char* name : {"SYSOP", "JSMITH", "AJONES", "JSMITH2", "CTRL2", "FLAGS2", "ODD2"}) users += user_record(name);
  write_file(dir / kUsers, users);

  // Eleven lines of problems, with a duplicate reported on the later record. Record 5 is sound, so
  // it does not appear. Any problem makes check exit 1.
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

// Every live second name is in USERS, so check exits 0. Without USERS it prints a note, still
// exits 0, and does not create the file.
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
  // Three full head records end at byte 156. Cutting at 181 leaves 25 bytes of record 4. In the
  // third case, 51 bytes is one short of a head record, so record 3 is both missing and cut short.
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
    // One problem is reported as "problem"; any other count as "problems".
    expected += "TNDM.NAM: " + std::to_string(c.lines.size()) + (c.lines.size() == 1 ? " problem\n" : " problems\n");
    EXPECT_EQ(command({"check"}), (CommandResult{1, expected, ""})) << c.bytes.size() << " bytes";
    // Check never changes the file, even when the file is empty or cut short.
    EXPECT_EQ(alias(), c.bytes);
  }
}

}  // namespace
}  // namespace tndm::testing
