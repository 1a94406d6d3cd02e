// The door's hand-off exits: a known user, the sysop, and a new user, and
// what each leaves in the CALLERS log, the USERS file, the second board's
// PCBOARD.SYS and tndm$.bat.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace tndm::testing {
namespace {

class DoorHandOff : public DoorTest {};

// With the fixture's defaults JOHN SMITH pairs with JOHN DOE, the third USERS record, so the
// hand-off names record 3 and takes the download limit 500 of the level-20 PWRD line.
TEST_F(DoorHandOff, KnownUserFirstCallOfTheDay) {
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Loading The Second Board\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN DOE"), kStatus4}));
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));

  // The record: day's usage cleared, today's date, the logon time; nothing else.
  std::string expected = users_file(users);
  // JOHN DOE's record is the third 400-byte block, bytes 800 to 1199; put takes 1-based positions,
  // as the files test's substr(800 + 87) for a date put at 88 shows.
  std::string record = expected.substr(800, 400);
  put(record, 88, kToday);
  put(record, 94, "09:04");
  put(record, 116, std::string(8, '\0'));
  put(record, 184, std::string(2, '\0'));
  expected.replace(800, 400, record);
  EXPECT_EQ(file("PCB2/USERS"), expected);
  EXPECT_EQ(file("FIRSTCAL.FLG"), "");
  EXPECT_FALSE(exists("NEWUSER.FLG"));
  EXPECT_FALSE(exists("NOTFOUND.FLG"));
}

TEST_F(DoorHandOff, KnownUserAgainTheSameDayOnlyGetsTheLogonTime) {
  // A last date of today makes this a repeat call, so kStatus4 is not logged and FIRSTCAL.FLG is
  // neither created nor emptied.
  users[2].last_date_on = kToday;
  write("PCB2/USERS", users_file(users));
  write("FIRSTCAL.FLG", "left from an earlier call");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN DOE")}));
  std::string expected = users_file(users);
  // Only the logon time changes: the day's usage and the date stay as written.
  put(expected, 800 + 94, "09:04");
  EXPECT_EQ(file("PCB2/USERS"), expected);
  EXPECT_EQ(file("FIRSTCAL.FLG"), "left from an earlier call");
}

TEST_F(DoorHandOff, ExpiredLevelChoosesThePwrdLineButStaysInTheRecord) {
  // The expiry is the day before the fixed day, so the level-20 account is chosen from the PWRD
  // line with limit 100 (the one JOHN SMITH's level 10 gets later) instead of 500.
  users[2].expiry_date = "240304";
  write("PCB2/USERS", users_file(users));
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 100));
  // The level byte in the record is still 20: expiry picks the PWRD line but never rewrites the
  // level.
  EXPECT_EQ(file("PCB2/USERS")[800 + 107], 20);

  // An expiry equal to today has not yet passed, so the limit is 500 again.
  users[2].expiry_date = kToday;  // expires after today
  write("PCB2/USERS", users_file(users));
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));
}

TEST_F(DoorHandOff, SecondPcboardSysOnDiskKeepsItsTailAndAShortOneTakesTheImageLength) {
  std::string longer = pattern_bytes(300, 9);
  write("PCB2/PCBOARD.SYS", longer);
  ASSERT_EQ(run().exit_code, 0);
  // A 300-byte file keeps its last 172 bytes; only the image's 128 bytes at the front are
  // replaced.
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500) + longer.substr(128));

  write("PCB2/PCBOARD.SYS", "short");
  ASSERT_EQ(run().exit_code, 0);
  // A file shorter than the image is replaced by the image alone, with no trace of the old bytes.
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN DOE", 3, 500));
}

TEST_F(DoorHandOff, ConferenceWordOnlyInAnImageLongerThan144Bytes) {
  for (size_t length : {144u, 145u, 200u}) {
    Caller c;
    c.length = length;
    set_caller(c);
    ASSERT_EQ(run().exit_code, 0) << length;
    std::string written = file("PCB2/PCBOARD.SYS");
    EXPECT_EQ(written, handed_on("JOHN DOE", 3, 500)) << length;
    // Bytes 142 and 143 (0-based) are zeroed only when the image is longer than 144 bytes,
    // matching handed_on's put at position 143.
    EXPECT_EQ(written.substr(142, 2) == std::string(2, '\0'), length > 144) << length;
    // Removed so the next, longer or shorter, image is not measured against a tail kept from this
    // run's file.
    std::filesystem::remove(dir / "PCB2/PCBOARD.SYS");
  }
}

// The sysop goes on as SYSOP, record 1, with the level-110 limit 9999, even though his pair names
// MARY JONES; SYSOP's last date of today keeps kStatus4 out of the log.
TEST_F(DoorHandOff, SysopTakesRecordOneWhateverHisNameAndPairs) {
  Caller sysop;
  sysop.name = "THE BOSS";
  sysop.record_number = 1;
  set_caller(sysop);
  write("TNDM.NAM", alias_file({alias_record("THE BOSS", "MARY JONES", 'Y', 'N')}));
  users[0].last_date_on = kToday;
  write("PCB2/USERS", users_file(users));
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("SYSOP")}));
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("SYSOP", 1, 9999));
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
}

TEST_F(DoorHandOff, LocalSpellingsOfTheConnectSpeed) {
  for (const char* spelling : {"Local", "LOCAL"}) {
    Caller c;
    c.com_port = "2";  // no such device is needed: a local caller opens no line
    c.connect_speed = spelling;
    set_caller(c);
    // The COM2 mapping points at no device; the run still succeeds because a local connect speed
    // opens no line.
    ProgramRun result = run({}, {"TNDM_COM2=/nonexistent/tty"});
    EXPECT_EQ(result.exit_code, 0) << spelling << ": " << result.output;
    EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n") << spelling;
  }
}

TEST_F(DoorHandOff, NewUserWithAnAliasFileGoesOnUnderHisFirstBoardName) {
  // JOHN DOE is in the USERS file, but without a pair he is new all the same.
  write("TNDM.NAM", alias_file({alias_record("MARY SMITH", "MARY JONES")}));
  write("PCB2/PCBOARD.SYS", pattern_bytes(128, 5));  // an earlier caller's hand-off
  configure({{10, "NEWUSER.TXT"}});
  write("NEWUSER.TXT", "Welcome, new caller!\r\n");
  ProgramRun result = run();
  EXPECT_EQ(result.exit_code, 0);
  // The display's CR LF shows as a single newline in the captured output.
  EXPECT_EQ(result.output, "Loading The Second Board\nWelcome, new caller!\n");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus3}));
  EXPECT_EQ(file("NEWUSER.FLG"), "");
  EXPECT_EQ(file("PCB2/USERS"), users_file(users));
  EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /LOCALON\r\n");
  // The earlier caller's bytes are overwritten whole by the image with record 0 and limit 0, and
  // USERS is left as written.
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN SMITH", 0, 0));
}

TEST_F(DoorHandOff, NewUserFlagFileKeepsItsContents) {
  write("TNDM.NAM", "");  // an alias file with nothing in it: everybody is new
  write("NEWUSER.FLG", "kept");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("NEWUSER.FLG"), "kept");
  // The empty alias file is read, not rewritten, and an existing NEWUSER.FLG is not truncated.
  EXPECT_EQ(file("TNDM.NAM"), "");
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus3}));
}

TEST_F(DoorHandOff, WithoutAliasFileTheCallersOwnNameIsSearched) {
  for (const char* no_alias : {"", "X"}) {
    configure({{12, no_alias}});
    std::filesystem::remove(dir / "PCB1/CALLERS");
    ASSERT_EQ(run().exit_code, 0);
    EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, kStatus8, kStatus3})) << "'" << no_alias << "'";
    EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN SMITH", 0, 0));
    EXPECT_FALSE(exists("X"));
  }

  // Once JOHN SMITH is added as the fourth record with level 10, his own name is found: record 4,
  // limit 100.
  users.push_back({"JOHN SMITH", 10});
  write("PCB2/USERS", users_file(users));
  std::filesystem::remove(dir / "PCB1/CALLERS");
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN SMITH"), kStatus4}));
  EXPECT_EQ(file("PCB2/PCBOARD.SYS"), handed_on("JOHN SMITH", 4, 100));
}

}  // namespace
}  // namespace tndm::testing
