// The new-file set-up at start-up, the backup's name, and the pack: what
// survives, the backup it leaves, records other programs appended, and the
// refusal while another program has the alias file open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "manager/model/pack.h"
#include "support/manager_fixture.h"

namespace tndm::testing {
namespace {

using Pack = ManagerTest;

// The backup name comes from the alias file's own name, meaning the part after the last "\" or
// "/", cut at its first dot with ".BAK" put in its place. For example "A.B.C" keeps "A" and
// becomes "A.BAK", and "ALIAS." becomes "ALIAS.BAK". A name with no dot gets ".BAK" added.
TEST(BackupName, ReplacesWhatFollowsTheFirstDotOfTheFilesOwnNameOrAddsDotBak) {
  struct Case {
    std::string alias_file, backup;
  };
  const Case cases[] = {
      {"C:\\PCB\\ALIAS.NAM", "C:\\PCB\\ALIAS.BAK"},
      {"ALIASES", "ALIASES.BAK"},
      {"tndm.nam", "tndm.BAK"},
      {"A.B.C", "A.BAK"},
      {"ALIAS.", "ALIAS.BAK"},
      {"C:\\PCB\\.NAM", "C:\\PCB\\.BAK"},
      {"C:ALIAS.NAM", "C:ALIAS.BAK"},
      // A dot in a folder's name does not count: the backup stays beside the file.
      {"C:\\PCB.DIR\\ALIAS.NAM", "C:\\PCB.DIR\\ALIAS.BAK"},
      {"..\\ALIAS.NAM", "..\\ALIAS.BAK"},
      {"C:\\PCB.DIR\\ALIASES", "C:\\PCB.DIR\\ALIASES.BAK"},
      {"../pcb.2/tndm.nam", "../pcb.2/tndm.BAK"},
      {"/srv/bbs.d/TNDM", "/srv/bbs.d/TNDM.BAK"},
      {"./TNDM", "./TNDM.BAK"},
      // Blanks at the end of a configuration line are no part of the name.
      {"ALIASES  ", "ALIASES.BAK"},
      {"C:\\PCB\\TNDM.NAM ", "C:\\PCB\\TNDM.BAK"},
  };
  // Streaming the alias file name makes a failure say which case broke.
  for (const Case& c : cases) EXPECT_EQ(backup_name(c.alias_file), c.backup) << c.alias_file;
}

// At start-up a file counted as fewer than three records is replaced by the three head records,
// and row 17 tells of it. The count follows the file's length, so 130 bytes count as two and are
// replaced. 181 bytes count as three and are left as they stand, though they hold no whole
// records.
TEST_F(Pack, FilesOfFewerThanThreeRecordsGetTheHeadRecords) {
  struct Case {
    std::string name;
    std::string before;
    std::string after;
    bool message;
  };
  // Files of one or two real pairs hold no head records, yet they are replaced all the same.
  const std::string pair = alias_record("REC ORDED", "R2");
  const Case cases[] = {
      {"empty", "", alias_head_records(), true},
      {"one pair", pair, alias_head_records(), true},
      {"two pairs", pair + pair, alias_head_records(), true},
      {"130 bytes count 2", std::string(130, 'Q'), alias_head_records(), true},
      {"181 bytes count 3", std::string(181, 'Q'), std::string(181, 'Q'), false},
      {"four records", alias_file({pair}), alias_file({pair}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_alias(c.before);
    // Even with no keys typed, the run ends as a quit.
    EXPECT_EQ(run(""), kQuit);
    EXPECT_EQ(alias(), c.after);
    EXPECT_EQ(row(17), c.message ? " Initializing a NEW TNDM.NAM file" : "");
  }
}

// A new file already holds records 1 to 3, so the first N lands as record 4. The names are
// upper-cased, and Enter at both flag questions gives lock N and allow Y.
TEST_F(Pack, FirstPairAddedToANewFileIsRecord4) {
  EXPECT_EQ(run("N\nann\nbob\n\n\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({alias_record("ANN", "BOB", 'N', 'Y')}));
}

// A pair is dropped when either name begins with a character below "1": empty, "0", "/", a blank
// or a control byte. A name beginning with "~" is kept. The backup holds every byte of the file as
// it was before the pack.
TEST_F(Pack, DropsPairsWhoseNamesBeginBelowOneAndLeavesAFullBackup) {
  const std::string kept_a = alias_record("ANN", "A2");
  const std::string kept_b = alias_record("1ST", "~TILDE", 'Y', 'N');
  const std::string before = alias_file({
      kept_a,
      alias_record("", "GONE"),          // deleted
      alias_record("0ZERO", "Z2"),       // first name begins with "0"
      alias_record("/SLASH", "S2"),      // with a mark below "1"
      alias_record("BLANK", " SECOND"),  // second name begins with a blank
      kept_b,
      alias_record("\x01" "CTRL", "C2"),
  });
  write_alias(before);

  // The run moves to record 5 first, so showing record 1 afterwards proves that the pack starts
  // the display over.
  EXPECT_EQ(run("5\nP\n"), kQuit);

  EXPECT_EQ(alias(), alias_file({kept_a, kept_b}));
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), before);
  EXPECT_EQ(screen.text(5, 26, 3), " 1 ");  // record 1, read from the rewritten file
  EXPECT_EQ(screen.text(6, 26, 25), std::string(25, 'X'));
  // "-" from record 1 wraps to the last record, which after the pack is 3 head records plus 2 kept
  // pairs, record 5.
  EXPECT_EQ(run("-\n"), kQuit);  // the count follows the pack: 5 records
  EXPECT_EQ(screen.text(6, 26, 3), "1ST");
}

// The pack rewrites the file and replaces an older, longer backup entirely, rather than appending
// to it or keeping its tail.
TEST_F(Pack, PackWithNothingToDropKeepsTheFileAndOverwritesAnOldBackup) {
  const std::string file = alias_file({alias_record("ANN", "A2"), alias_record("BOB", "B2")});
  write_alias(file);
  write_file(dir / "TNDM.BAK", std::string(1000, 'o'));
  EXPECT_EQ(run("P\n"), kQuit);
  EXPECT_EQ(alias(), file);
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), file);
}

// Records 1 to 3 survive the pack whatever they hold. Here record 1 has just been deleted by "D",
// "Y" and record 2 has names that would drop a pair, yet only the deleted record 4 goes.
TEST_F(Pack, HeadRecordsKeepTheirPlacesWhateverTheyHold) {
  const std::string pair = alias_record("ANN", "A2");
  const std::string head = alias_head_record();
  const std::string odd_head = alias_record("0DD", " BLANK");
  write_alias(head + odd_head + head + alias_record("", "GONE") + pair);
  EXPECT_EQ(run("D\nY\nP\n"), kQuit);
  // A delete blanks only the 25 bytes of the first name, so the rest of head record 1 is kept.
  EXPECT_EQ(alias(), std::string(25, ' ') + head.substr(25) + odd_head + head + pair);
}

// The keyboard types "P", then runs the action, which appends a record as another program would,
// and only then types the rest. The pack therefore reads the file as it stands when the pack runs,
// not as it stood at start-up. That is why both the file and its backup keep the appended record,
// and why "-" reaches record 4.
TEST_F(Pack, RecordsAppendedByAnotherProgramSinceStartUpAreCopiedAndKept) {
  const std::string recorded = alias_record("REC ORDED", "R2", 'N', 'N');
  write_alias(alias_file({alias_record("", "GONE")}));
  ActingKeyboard keyboard("P", [&] { write_alias(alias() + recorded); }, "\n-\n");
  EXPECT_EQ(run(keyboard), kQuit);
  EXPECT_EQ(alias(), alias_file({recorded}));
  EXPECT_EQ(read_file(dir / "TNDM.BAK"), alias_file({alias_record("", "GONE"), recorded}));
  EXPECT_EQ(screen.text(5, 26, 3), " 4 ");
}

// The action runs only once "P" and Enter are consumed, so a shared hold succeeding there shows
// that the pack has let go of the file.
TEST_F(Pack, OtherProgramsCanOpenTheFileAgainOnceThePackIsDone) {
  write_alias(alias_file({alias_record("", "GONE")}));
  int other_open = -1;
  ActingKeyboard keyboard(
      "P\n",
      [&] {
        other_open = ::open((dir / "TNDM.NAM").c_str(), O_RDONLY);
        ASSERT_GE(other_open, 0);
        EXPECT_TRUE(hold_shared_as_another_program(other_open)) << "the pack still holds the file";
      },
      "");
  EXPECT_EQ(run(keyboard), kQuit);
  ::close(other_open);
}

// The other program opens the file for reading and writing and holds it shared, so the pack must
// exit with error 70, writing neither the file nor a backup.
TEST_F(Pack, RefusedWhileAnotherProgramHasTheFileOpenLeavingItUntouched) {
  const std::string before = alias_file({alias_record("ANN", "A2"), alias_record("", "GONE")});
  write_alias(before);
  // A door on another node has the alias file open (shared).
  int door = ::open((dir / "TNDM.NAM").c_str(), O_RDWR);
  ASSERT_GE(door, 0);
  ASSERT_TRUE(hold_shared_as_another_program(door));

  // Going to record 4 first shows that the refusal does not depend on the record shown.
  EXPECT_EQ(run("4\nP\n"), error_exit_with(70));
  ::close(door);

  EXPECT_EQ(alias(), before);
  EXPECT_FALSE(file_exists(dir / "TNDM.BAK")) << "the backup is made only once the file is held";
  // The report stands where the command entry left the cursor, in its colour,
  // and says why.
  EXPECT_TRUE(text_in(19, 1, "Error number  70  located at line  1200 ", 0x38));
  EXPECT_EQ(row(20), "TNDM.NAM is in use by another program");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{21, 1}));
}

// When the configuration names a file ending in .BAK, its backup would be the file itself. The
// pack exits with error 52 before the file is touched, and it creates no ".PACKING" file.
TEST_F(Pack, AnAliasFileNamedLikeItsBackupIsRefusedBeforeAnythingIsWritten) {
  write_file(dir / "tndM.CFG", manager_configuration("ALIASES.BAK"));
  const std::string before = alias_file({alias_record("ANN", "A2"), alias_record("", "GONE")});
  write_file(dir / "ALIASES.BAK", before);
  EXPECT_EQ(run("P\n"), error_exit_with(52));
  EXPECT_EQ(read_file(dir / "ALIASES.BAK"), before);
  EXPECT_FALSE(file_exists(dir / "ALIASES.BAK.PACKING"));
  std::string shown;
  // All rows are joined because the test fixes only the wording of the reason, not where it
  // stands.
  for (int r = 1; r <= TextScreen::kRows; ++r) shown += row(r);
  EXPECT_NE(shown.find("ALIASES.BAK ends in .BAK, so it would be its own backup"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tndm::testing
