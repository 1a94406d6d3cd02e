// The record commands A, L, D, E and N: the questions on the screen and the
// file's bytes after each change.
#include <gtest/gtest.h>

#include "support/manager_fixture.h"

namespace tndm::testing {
namespace {

// alias_file puts the three head records first, so these pairs are records 4 and 5.
const std::string kPair4 = alias_record("JOHN SMITH", "JSMITH", 'N', 'Y');
const std::string kPair5 = alias_record("ANN JONES", "AJONES", 'Y', 'N');

// Each test starts from this two-pair file, and cases that loop write it again before each run.
class RecordCommands : public ManagerTest {
 protected:
  void SetUp() override { write_alias(alias_file({kPair4, kPair5})); }
};

// A toggle turns N into Y and anything else, including a lowercase y or a blank, into N. A changes
// only the allow flag, shown on row 9, and L changes only the lock flag, shown on row 8.
TEST_F(RecordCommands, AllowAndLockToggleNToYAndEverythingElseToN) {
  struct Case {
    char before, after;
  };
  const Case cases[] = {{'Y', 'N'}, {'N', 'Y'}, {' ', 'N'}, {'X', 'N'}, {'y', 'N'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("flag '") + c.before + "'");
    write_alias(alias_file({alias_record("JOHN SMITH", "JSMITH", c.before, c.before)}));
    EXPECT_EQ(run("4\nA\n"), kQuit);
    EXPECT_EQ(alias(), alias_file({alias_record("JOHN SMITH", "JSMITH", c.before, c.after)}));
    EXPECT_TRUE(text_in(9, 26, std::string(1, c.after), 0x38));

    write_alias(alias_file({alias_record("JOHN SMITH", "JSMITH", c.before, c.before)}));
    EXPECT_EQ(run("4\nL\n"), kQuit);
    EXPECT_EQ(alias(), alias_file({alias_record("JOHN SMITH", "JSMITH", c.after, c.before)}));
    EXPECT_TRUE(text_in(8, 26, std::string(1, c.after), 0x38));
  }
}

// The question is shown in 0x0B, but the answer is typed in 0x38 from column 55. When the keys run
// out there, nothing is written.
TEST_F(RecordCommands, DeleteAsksInLightCyanAndReadsTheAnswerAtColumn55) {
  EXPECT_EQ(run("4\nD\n"), kQuit);
  EXPECT_TRUE(text_in(18, 2, " Are sure you wish to Delete this record (Enter=No)? ", 0x0B));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 55}));
  EXPECT_EQ(screen.current_attribute(), 0x38);
  EXPECT_EQ(alias(), alias_file({kPair4, kPair5}));  // no answer, nothing written
}

// After blanks around it are dropped, only "Y", "y" or "Yy" deletes, and "YY", "yY" or "yes" do
// not. A delete blanks only the first name, keeping the second name and both flags. Row 18 is
// cleared to blue afterwards.
TEST_F(RecordCommands, DeleteBlanksTheFirstNameOnlyForYyOrYy) {
  struct Case {
    std::string answer;
    bool deleted;
  };
  const Case cases[] = {
      {"Y", true},    {"y", true},   {"Yy", true},  {" Y ", true}, {"", false},
      {"yes", false}, {"YES", false}, {"N", false}, {"YY", false}, {"yY", false},
  };
  const std::string deleted = alias_record("", "JSMITH", 'N', 'Y');
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    write_alias(alias_file({kPair4, kPair5}));
    EXPECT_EQ(run("4\nD\n" + c.answer + "\n"), kQuit);
    EXPECT_EQ(alias(), alias_file({c.deleted ? deleted : kPair4, kPair5}));
    EXPECT_EQ(screen.text(6, 26, 25), c.deleted ? std::string(25, ' ') : kPair4.substr(0, 25));
    EXPECT_TRUE(blank_cells(18, 1, 2, 0x01));
  }
}

// Deleting an already deleted pair writes the same bytes again.
TEST_F(RecordCommands, DeletingADeletedPairAgainKeepsItDeleted) {
  const std::string deleted = alias_record("", "JSMITH", 'N', 'Y');
  write_alias(alias_file({deleted}));
  EXPECT_EQ(run("4\nD\nY\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({deleted}));
}

// An empty answer keeps that name and a typed one replaces it upper-cased. A name of exactly 25
// characters is accepted, and row 19 is cleared once the edit ends.
TEST_F(RecordCommands, EditReplacesOnlyTheNamesTyped) {
  struct Case {
    std::string first, second;
    std::string record_4;
  };
  const Case cases[] = {
      {"", "", kPair4},
      {"", "new second", alias_record("JOHN SMITH", "NEW SECOND", 'N', 'Y')},
      {"john smyth", "", alias_record("JOHN SMYTH", "JSMITH", 'N', 'Y')},
      {"a", "b", alias_record("A", "B", 'N', 'Y')},
      {std::string(25, 'w'), "", alias_record(std::string(25, 'W'), "JSMITH", 'N', 'Y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("first \"" + c.first + "\", second \"" + c.second + "\"");
    write_alias(alias_file({kPair4, kPair5}));
    EXPECT_EQ(run("4\nE\n" + c.first + "\n" + c.second + "\n"), kQuit);
    EXPECT_EQ(alias(), alias_file({c.record_4, kPair5}));
    EXPECT_EQ(screen.text(6, 26, 25), c.record_4.substr(0, 25));
    EXPECT_TRUE(blank_cells(19, 1, 70, 0x01));
  }
}

// The second question starts at column 2 and is 39 characters long, so typing begins at column 41.
// Nothing is written until both answers are in.
TEST_F(RecordCommands, EditAsksAtRows18And19) {
  EXPECT_EQ(run("4\nE\njohn\n"), kQuit);
  EXPECT_TRUE(text_in(18, 2, "Enter 1st Acct Name (Enter=No Change): john", 0x38));
  EXPECT_TRUE(text_in(19, 2, "Enter 2nd Acct Name (Enter=No Change): ", 0x38));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{19, 41}));
  EXPECT_EQ(alias(), alias_file({kPair4, kPair5}));  // the edit never finished
}

// A 26-character name is refused: row 20 shows why, the typed text is blanked across columns 41 to
// 79 and the cursor returns to row 18, column 41. A valid name then clears the message and moves
// on to the second question.
TEST_F(RecordCommands, NameOver25CharactersIsAskedForAgainWithAMessage) {
  const std::string too_long(26, 'k');
  EXPECT_EQ(run("4\nE\n" + too_long + "\n"), kQuit);
  EXPECT_TRUE(text_in(20, 30, "Too long: 25 characters at most", 0x0B));
  EXPECT_EQ(screen.text(18, 41, 39), std::string(39, ' '));  // the refused text is gone
  EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 41}));

  EXPECT_EQ(run("4\nE\n" + too_long + "\nshort\n"), kQuit);
  EXPECT_EQ(screen.text(18, 41, 30), "short" + std::string(25, ' '));
  EXPECT_TRUE(blank_cells(20, 30, 60, 0x01));  // the message is gone
  EXPECT_EQ(screen.cursor(), (ScreenPosition{19, 41}));

  EXPECT_EQ(run("4\nE\n" + too_long + "\nshort\n\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({alias_record("SHORT", "JSMITH", 'N', 'Y'), kPair5}));
}

// The names typed in an edit apply to that record's write only. The next toggle on record 5 keeps
// its own names, and a delete leaves no blank name for record 5's later L. The second run starts
// from the file the first left.
TEST_F(RecordCommands, PendingNamesOfAnEditAreUsedByOneWriteOnly) {
  EXPECT_EQ(run("4\nE\nfred\n\n5\nA\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({alias_record("FRED", "JSMITH", 'N', 'Y'), alias_record("ANN JONES", "AJONES", 'Y', 'Y')}));
  EXPECT_EQ(run("4\nD\nY\n5\nL\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({alias_record("", "JSMITH", 'N', 'Y'), alias_record("ANN JONES", "AJONES", 'N', 'Y')}));
}

// N appends after the last record but keeps record 2 shown, and the allow question stays on row
// 21. In the second run, "y" and "n" give lock Y and allow N. "-" from record 1 then shows record
// 8, that is 3 head records plus 5 pairs.
TEST_F(RecordCommands, AddWritesAfterTheLastRecordAndKeepsTheRecordShown) {
  EXPECT_EQ(run("2\nN\nbob brown\nbbrown\n\n\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({kPair4, kPair5, alias_record("BOB BROWN", "BBROWN", 'N', 'Y')}));
  EXPECT_EQ(screen.text(5, 26, 3), " 2 ");
  EXPECT_EQ(row(21), "Allow Flag (Y or N):");  // below the work rows, left standing
  EXPECT_EQ(screen.attribute(21, 1), 0x38);

  EXPECT_EQ(run("N\ncy\nc2\ny\nn\nN\ndee\nd2\n\n\n-\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({kPair4, kPair5, alias_record("BOB BROWN", "BBROWN", 'N', 'Y'),
                                 alias_record("CY", "C2", 'Y', 'N'), alias_record("DEE", "D2", 'N', 'Y')}));
  EXPECT_EQ(screen.text(5, 26, 3), " 8 ");  // the count went up by both adds
}

// With the lock flag typed but the allow flag not yet answered, nothing is written and the cursor
// waits at row 21, column 21.
TEST_F(RecordCommands, AddAsksAtItsPlaces) {
  EXPECT_EQ(run("N\nbob\nb2\nx\n"), kQuit);
  EXPECT_TRUE(text_in(18, 2, " Enter First Account Name: bob", 0x38));
  EXPECT_TRUE(text_in(19, 2, "Enter Tandemidentity Name: b2", 0x38));
  EXPECT_TRUE(text_in(20, 5, "Lock Flag (Y/N): x", 0x38));
  EXPECT_TRUE(text_in(21, 1, "Allow Flag (Y or N):", 0x38));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{21, 21}));
  EXPECT_EQ(alias(), alias_file({kPair4, kPair5}));
}

// Enter at either name ends the add without writing, and record 1 stays shown.
TEST_F(RecordCommands, AddWithEnterAtEitherNameWritesNothing) {
  for (const std::string typed : {"N\n\n", "N\nbob\n\n"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    EXPECT_EQ(run(typed), kQuit);
    EXPECT_EQ(alias(), alias_file({kPair4, kPair5}));
    EXPECT_EQ(screen.text(5, 26, 3), " 1 ");
  }
}

// Only a single y or Y makes the lock flag Y, and only a single n or N makes the allow flag N. Any
// other entry, such as "YN", gives lock N and allow Y.
TEST_F(RecordCommands, AddFlagEntriesOtherThanYOrNGiveTheDefaults) {
  struct Case {
    std::string lock, allow;
    char lock_flag, allow_flag;
  };
  const Case cases[] = {
      {"y", "n", 'Y', 'N'}, {"", "", 'N', 'Y'},   {"X", "X", 'N', 'Y'},
      {"YN", "NY", 'N', 'Y'}, {"n", "y", 'N', 'Y'}, {"Y", "N", 'Y', 'N'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lock \"" + c.lock + "\", allow \"" + c.allow + "\"");
    write_alias(alias_file({kPair4}));
    EXPECT_EQ(run("N\nbob\nb2\n" + c.lock + "\n" + c.allow + "\n"), kQuit);
    EXPECT_EQ(alias(), alias_file({kPair4, alias_record("BOB", "B2", c.lock_flag, c.allow_flag)}));
  }
}

// The action appends a record after the lock answer and before the allow answer. Because the add
// writes after the file's last record at the time of writing, the appended pair stays record 6 and
// the new one becomes 7.
TEST_F(RecordCommands, AddNeverOverwritesAPairAnotherProgramAppendedMeanwhile) {
  const std::string recorded = alias_record("REC ORDED", "RECORDED2", 'N', 'N');
  ActingKeyboard keyboard("N\nbob\nb2\n\n", [&] { write_alias(alias() + recorded); }, "\n-\n");
  EXPECT_EQ(run(keyboard), kQuit);
  EXPECT_EQ(alias(), alias_file({kPair4, kPair5, recorded, alias_record("BOB", "B2", 'N', 'Y')}));
  EXPECT_EQ(screen.text(5, 26, 3), " 7 ");  // "-" from record 1 goes to the new last record
}

// N keeps the rule of the add command: a name a live pair already has is
// refused with the reason, and nothing is written. (The line entry drops
// leading blanks, so no name typed here begins with one.)
TEST_F(RecordCommands, AddRefusesANameALivePairHas) {
  // refusal is row 19's text while the add's refusal is on show.
  struct Case {
    std::string first, second, refusal;
  };
  const Case cases[] = {
      {"john smith", "j2", "Not added: first_name \"JOHN SMITH\" already has a pair (record 4)"},
      {"bob", "ajones", "Not added: second_name \"AJONES\" already has a pair (record 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + "/" + c.second);
    std::string shown_row;
    // Row 19 is caught by the action because the last Enter clears the refusal before the run
    // ends.
    ActingKeyboard keyboard("N\n" + c.first + "\n" + c.second + "\n\n\n", [&] { shown_row = row(19); }, "\n");
    EXPECT_EQ(run(keyboard), kQuit);
    EXPECT_EQ(shown_row, c.refusal);
    EXPECT_EQ(row(19), "");
    EXPECT_EQ(row(20), "");
    EXPECT_EQ(alias(), alias_file({kPair4, kPair5}));
  }
  // The names of a deleted pair are free again.
  EXPECT_EQ(run("4\nD\nY\nN\njohn smith\njsmith\n\n\n"), kQuit);
  EXPECT_EQ(alias(), alias_file({alias_record("", "JSMITH"), kPair5, kPair4}));
}

}  // namespace
}  // namespace tndm::testing
