// The recorder run on small node directories: where the pair goes, which
// flags it gets, when it is refused, and the one CALLERS line of each run.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

// kCaller is the name the door information carries for the caller, and kNewUser is the last USERS
// record, which is the name a run pairs with him.
const std::string kCaller = "FRED FIRSTBOARD";
const std::string kNewUser = "JOHN NEWUSER";

// Builds the one CALLERS record a successful run appends. It is three blanks, the first name
// padded by name25, "/ ", the second padded name, then " added ". With two 25-byte names that is 3
// + 25 + 2 + 25 + 7 = 62 bytes before log_lines ends the record.
std::string added_line(const std::string& first, const std::string& second) {
  return log_lines({"   " + name25(first) + "/ " + name25(second) + " added "});
}

// A node where the caller has just registered on the second board as kNewUser.
class RecorderPair : public ::testing::Test {
 protected:
  // USERS holds three records and kNewUser is the last of them. ALIAS.DAT and CALLERS stay missing
  // unless a test writes them.
  void SetUp() override {
    board.write_configuration();
    board.write("PCBOARD.SYS", door_info_for(kCaller));
    board.write("USERS", user_record("SYSOP") + user_record("OLD USER") + user_record(kNewUser));
  }
  RecorderBoard board;
};

// The three head records come first, so the caller's pair is the fourth record. Its two flags are
// 'N' under the default configuration, and a successful run prints nothing.
TEST_F(RecorderPair, PairGoesToRecord4AfterTheHeadRecords) {
  board.write("ALIAS.DAT", alias_head_records());

  ProgramRun run = board.run();

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, kNewUser, 'N', 'N'));
  std::string log = board.read("CALLERS");
  EXPECT_EQ(log, added_line(kCaller, kNewUser));
  // With names of 25 bytes the text is exactly 62, so CR LF follow " added ".
  EXPECT_EQ(log.substr(55, 9), " added \r\n");
}

// The existing pairs, including the one with a 'Y' flag, must come back byte for byte. The board's
// own CALLERS line must stay first.
TEST_F(RecorderPair, PairGoesAfterExistingPairsAndTheLineAfterExistingLines) {
  std::string alias = alias_head_records() + alias_record("ANN OTHER", "ANN SECOND") +
                      alias_record("BOB OTHER", "BOB SECOND", 'Y', 'N');
  board.write("ALIAS.DAT", alias);
  std::string board_line = log_lines({"Board's own line"});
  board.write("CALLERS", board_line);

  ProgramRun run = board.run();

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(board.read("ALIAS.DAT"), alias + alias_record(kCaller, kNewUser, 'N', 'N'));
  EXPECT_EQ(board.read("CALLERS"), board_line + added_line(kCaller, kNewUser));
}

// The pair goes after the head records, where the door and the manager look
// for pairs: never at record 1, which the manager's set-up would write over.
TEST_F(RecorderPair, MissingAliasFileGetsItsHeadRecordsAndThePairIsRecord4) {
  // No ALIAS.DAT is written here, so the run itself must create the three head records before
  // appending the pair.
  ProgramRun run = board.run();

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, kNewUser, 'N', 'N'));
  EXPECT_EQ(board.read("CALLERS"), added_line(kCaller, kNewUser));
}

TEST_F(RecorderPair, ShortAliasFileKeepsWhatItHoldsAndGetsTheHeadRecordsItLacks) {
  // 52 bytes is one alias record, so the file starts with one head record. The run must add the
  // two missing head records without rewriting the first, then the pair.
  const std::string first_head = alias_head_records().substr(0, 52);
  board.write("ALIAS.DAT", first_head);
  ProgramRun run = board.run();

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, kNewUser, 'N', 'N'));
}

// Only the exact whole line counts. The lock flag is 'Y' only for "ALL", and the allow flag is 'Y'
// only for "ALL" or "N". Lower case, a blank at either end or an empty line all give 'N'.
TEST_F(RecorderPair, FlagsComeFromTheWholePolicyLines) {
  struct Case {
    std::string lock_policy, allow_policy;
    char lock_flag, allow_flag;
  };
  const Case cases[] = {
      {"ALL", "ALL", 'Y', 'Y'},   {"N", "N", 'N', 'Y'},    {"Y", "Y", 'N', 'N'},
      {"all", "n", 'N', 'N'},     {"ALL ", "N ", 'N', 'N'}, {"", "", 'N', 'N'},
      {"ALL", "all", 'Y', 'N'},   {" ALL", "ALL ", 'N', 'N'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lock \"" + c.lock_policy + "\", allow \"" + c.allow_policy + "\"");
    // Each case rewrites the configuration and resets ALIAS.DAT, because the case before it
    // appended a pair there.
    board.items[13] = c.lock_policy;
    board.items[15] = c.allow_policy;
    board.write_configuration();
    board.write("ALIAS.DAT", alias_head_records());

    ProgramRun run = board.run();

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(board.read("ALIAS.DAT"),
              alias_head_records() + alias_record(kCaller, kNewUser, c.lock_flag, c.allow_flag));
  }
}

// A refusal leaves ALIAS.DAT untouched and writes only the refusal line. A deleted pair (empty
// first name, second flag 'Y') still blocks its second name, and the last case checks that the
// scan reaches the final record.
TEST_F(RecorderPair, EitherNameAlreadyPairedRefusesThePair) {
  struct Case {
    const char* what;
    std::string pairs;  // after the head records
  };
  const Case cases[] = {
      {"newest user is somebody's second name", alias_record("ANN OTHER", kNewUser)},
      {"caller has a pair with another second name",
       alias_record("ANN OTHER", "ANN SECOND") + alias_record(kCaller, "FRED SECOND")},
      {"a deleted pair still holds the second name", alias_record("", kNewUser, 'N', 'Y')},
      {"match in the last record", alias_record("A", "B") + alias_record("C", "D") + alias_record("E", kNewUser)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string alias = alias_head_records() + c.pairs;
    board.write("ALIAS.DAT", alias);
    // CALLERS is emptied each time so that the expected log is exactly the one line of this run.
    board.write("CALLERS", "");

    ProgramRun run = board.run();

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(board.read("ALIAS.DAT"), alias);
    EXPECT_EQ(board.read("CALLERS"), log_lines({"      User Refused to Register"}));
  }
}

// The first case puts the names in record 1 and follows it with two head records, so it checks
// that a match inside the first three records is ignored. Matching is case-sensitive. The third
// record is 15 name bytes plus 37 'Z's, 52 bytes in all, so a match must cover the whole field and
// not just a prefix of it.
TEST_F(RecorderPair, NamesInHeadRecordsOrCaseVariantsDoNotCount) {
  struct Case {
    const char* what;
    std::string alias;
  };
  const std::string head = alias_head_record();
  const Case cases[] = {
      {"names in a head record", alias_record(kCaller, kNewUser) + head + head},
      {"lower-case names", alias_head_records() + alias_record("fred firstboard", "john newuser")},
      {"caller's name followed by other bytes", alias_head_records() + std::string("FRED FIRSTBOARD") + std::string(37, 'Z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board.write("ALIAS.DAT", c.alias);
    board.write("CALLERS", "");

    ProgramRun run = board.run();

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(board.read("ALIAS.DAT"), c.alias + alias_record(kCaller, kNewUser, 'N', 'N'));
    EXPECT_EQ(board.read("CALLERS"), added_line(kCaller, kNewUser));
  }
}

// A registration carries its day as last_date_on. A newest record last on
// before yesterday is somebody else's account (the caller hung up at the
// questionnaire), so it is not paired with him.
TEST_F(RecorderPair, NewestUserCountsAsTheCallersOnlyWhenLastOnTodayOrYesterday) {
  // The date is compared with the clock passed to run. Today or yesterday adds the pair, while the
  // day before yesterday or tomorrow refuses it. At 2000-01-01 the date 991231 counts as
  // yesterday, so the two-digit year wraps across the century.
  struct Case {
    const char* now;
    std::string last_date_on;
    bool added;
  };
  const Case cases[] = {
      {"2024-03-05 09:05:00", "240305", true},
      {"2024-03-05 00:00:20", "240304", true},  // the session crossed midnight
      {"2024-03-05 23:59:30", "240304", true},
      {"2024-03-05 09:05:00", "240303", false},
      {"2024-03-05 09:05:00", "240306", false},
      {"2024-03-05 09:05:00", "991231", false},  // an old account that never had a pair
      {"2000-01-01 00:00:30", "991231", true},   // midnight at the turn of the century
      {"2000-01-01 00:00:30", "991230", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.now) + ", newest user last on " + c.last_date_on);
    // The second argument of user_record sets that record's last_date_on.
    std::string users = user_record("SYSOP") + user_record("OLD USER") + user_record(kNewUser, c.last_date_on);
    board.write("USERS", users);
    board.write("ALIAS.DAT", alias_head_records());
    board.write("CALLERS", "");

    ProgramRun run = board.run(c.now);

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "");
    if (c.added) {
      EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, kNewUser, 'N', 'N'));
      EXPECT_EQ(board.read("CALLERS"), added_line(kCaller, kNewUser));
    } else {
      EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records());
      EXPECT_EQ(board.read("CALLERS"), log_lines({"      User Refused to Register"}));
    }
    // USERS is only ever read: it must be byte for byte as written in every case.
    EXPECT_EQ(board.read("USERS"), users);
  }
}

// The record count is the file size over 400, rounded half to even. 2200 bytes gives 5.5, which
// rounds to 6, so the newest is the half-written sixth record. 1800 bytes gives 4.5, which rounds
// to 4, so it is U4. A lone SYSOP record is paired like any other.
TEST_F(RecorderPair, NewestUserIsTheLastRecordAsCountedWithRounding) {
  // Five whole records make 2000 bytes.
  std::string five = user_record("U1") + user_record("U2") + user_record("U3") + user_record("U4") + user_record("U5");
  struct Case {
    std::string users;
    std::string newest;
  };
  // 2200 bytes count 6 records (5.5 goes to the even 6): the newest is read
  // from the half record, its missing bytes as 0x00. 1800 bytes count 4.
  const Case cases[] = {
      {five + user_record("U6 HALF RECORD").substr(0, 200), "U6 HALF RECORD"},
      {five.substr(0, 1800), "U4"},
      {user_record("SYSOP"), "SYSOP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.users.size());
    board.write("USERS", c.users);
    board.write("ALIAS.DAT", alias_head_records());
    board.write("CALLERS", "");

    ProgramRun run = board.run();

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, c.newest, 'N', 'N'));
    EXPECT_EQ(board.read("CALLERS"), added_line(kCaller, c.newest));
    EXPECT_EQ(board.read("USERS"), c.users);
  }
}

// The caller's name needs 109 bytes of door information. Anything shorter, or a missing file, adds
// no pair and logs its own line instead of the refusal line.
TEST_F(RecorderPair, DoorInformationTooShortForTheNameAddsNoPair) {
  struct Case {
    const char* what;
    bool present;
    long length;
    bool added;
  };
  const Case cases[] = {
      {"missing (created empty)", false, 0, false},
      {"108 bytes", true, 108, false},
      {"exactly 109 bytes", true, 109, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed first so that the missing case really starts without it.
    std::remove(board.path("PCBOARD.SYS").c_str());
    if (c.present) board.write("PCBOARD.SYS", door_info_for(kCaller).substr(0, c.length));
    board.write("ALIAS.DAT", alias_head_records());
    board.write("CALLERS", "");

    ProgramRun run = board.run();

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "");
    // A missing file is created empty, giving size 0. A present one is never changed.
    EXPECT_EQ(board.read("PCBOARD.SYS").size(), static_cast<size_t>(c.length));
    if (c.added) {
      EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records() + alias_record(kCaller, kNewUser, 'N', 'N'));
      EXPECT_EQ(board.read("CALLERS"), added_line(kCaller, kNewUser));
    } else {
      EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records());
      EXPECT_EQ(board.read("CALLERS"), log_lines({"      No pair added: caller's name not readable"}));
    }
  }
}

}  // namespace
}  // namespace tndm::testing
