// The manager's screen and command loop on the screen model: the frame, the
// record values, the command line, the work rows, the command table, the
// moves between records and the error exit at start-up.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/manager_fixture.h"

namespace tndm::testing {
namespace {

// Heads and pairs up to record `count`: pair n is named PAIR<n>.
std::string alias_of(long count) {
  std::string bytes = alias_head_records();
  for (long n = 4; n <= count; ++n) bytes += alias_record("PAIR" + std::to_string(n), "SECOND" + std::to_string(n));
  return bytes;
}

std::string shown(long n) { return " " + std::to_string(n) + " "; }

using ScreenLoop = ManagerTest;

TEST_F(ScreenLoop, FreshFileShowsTheFrameTheFirstHeadRecordAndTheNewFileMessage) {
  EXPECT_EQ(run(""), kQuit);

  const std::string rows[] = {
      "",
      "                 Tandemidentity System Manager -  1/3/93",
      "            Pairs of first and second board accounts",
      "",
      "              Record:     1",
      "       First Account:    XXXXXXXXXXXXXXXXXXXXXXXXX",
      "      Tandemidentity:    XXXXXXXXXXXXXXXXXXXXXXXXX",
      "           Lock Flag:    N",
      "          Allow Flag:    Y",
      "",
      "           (A)llow Toggle             (P)ack File",
      "           (D)elete User              (Q)uit",
      "           (E)dit Record              (S)earch 1st Account Name",
      "           (F)ind 2nd Account Name    <Enter> for Next User",
      "           (L)ock Toggle              (##) Goto Number ##",
      "           (N)ew User Add             (-) Go back 1 record",
      " Initializing a NEW TNDM.NAM file",
      "             Command:",
  };
  for (int r = 1; r <= 18; ++r) EXPECT_EQ(row(r), rows[r - 1]) << "row " << r;
  EXPECT_EQ(alias(), alias_head_records());

  EXPECT_EQ(screen.attribute(1, 1), 0x04);
  EXPECT_TRUE(text_in(2, 1, rows[1] + "  ", 0x04));
  EXPECT_LE(row(3).size(), 59u);
  EXPECT_EQ(screen.attribute(3, 13), 0x04);
  EXPECT_TRUE(text_in(5, 1, "              Record:", 0x05));
  for (int r = 6; r <= 9; ++r) EXPECT_TRUE(text_in(r, 1, rows[r - 1].substr(0, 22), 0x05)) << "row " << r;
  for (int r = 11; r <= 16; ++r) EXPECT_TRUE(text_in(r, 1, rows[r - 1], 0x06)) << "row " << r;
  EXPECT_TRUE(text_in(17, 1, rows[16], 0x06));

  // The values in dark grey on cyan; the number as " 1 " and three blanks.
  EXPECT_TRUE(text_in(5, 26, " 1    ", 0x38));
  EXPECT_TRUE(text_in(6, 26, std::string(25, 'X'), 0x38));
  EXPECT_TRUE(text_in(8, 26, "N", 0x38));
  EXPECT_TRUE(text_in(9, 26, "Y", 0x38));

  // The command line in blue, its entry field (columns 23-49) in the value colour.
  EXPECT_TRUE(text_in(18, 3, "           Command: ", 0x01));
  EXPECT_TRUE(blank_cells(18, 23, 49, 0x38));
  EXPECT_TRUE(blank_cells(18, 50, 57, 0x01));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 25}));
  EXPECT_EQ(screen.current_attribute(), 0x38);
}

TEST_F(ScreenLoop, RecordSevenShowsAsSevenWithBlanksAroundAtRow5Column26) {
  write_alias(alias_of(8));
  EXPECT_EQ(run("7\n"), kQuit);
  EXPECT_TRUE(text_in(5, 26, " 7    ", 0x38));
  EXPECT_EQ(row(6), "       First Account:    PAIR7");
  EXPECT_EQ(row(7), "      Tandemidentity:    SECOND7");
  EXPECT_EQ(row(17), "");  // no new-file message for a file of 3 records or more
}

TEST_F(ScreenLoop, WorkRowsAreClearedToTheirWidthsAfterEveryCommand) {
  write_alias(alias_of(5));
  // A long command fills row 18 to column 79; a long answer to the
  // not-found pause fills row 20 to column 79.
  EXPECT_EQ(run(std::string(55, 'X') + "\nS\nNOBODY\n" + std::string(55, 'Z') + "\n"), kQuit);

  EXPECT_TRUE(blank_cells(18, 1, 2, 0x01));
  EXPECT_TRUE(blank_cells(18, 58, 70, 0x01));
  EXPECT_EQ(screen.text(18, 71, 9), std::string(9, 'X'));
  EXPECT_TRUE(blank_cells(19, 1, 70, 0x01));
  EXPECT_TRUE(blank_cells(20, 1, 65, 0x01));
  EXPECT_EQ(screen.text(20, 66, 14), std::string(14, 'Z'));
  EXPECT_EQ(screen.text(5, 26, 3), shown(1));
}

TEST_F(ScreenLoop, CommandTableComparesTheWholeUpperCasedEntry) {
  struct Case {
    std::string typed;
    std::string record_1;
  };
  const std::string allowed_not = std::string(50, 'X') + "NN";
  const Case cases[] = {
      {"a\n", allowed_not},
      {"A\n", allowed_not},
      {" A \n", allowed_not},
      {"\"A\"\n", allowed_not},
      {"A,B\nL\n", std::string(50, 'X') + "YY"},  // asked again, then L
      {"QUIT\nA\n", allowed_not},                  // QUIT is no command: A still runs
      {"X\nA\n", allowed_not},
      {"0\nA\n", allowed_not},
      {"AB\nA\n", allowed_not},
      {"q\nA\n", alias_head_record()},  // quits before A
      {"Q\n", alias_head_record()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    write_alias(alias_of(5));
    EXPECT_EQ(run(c.typed), kQuit);
    EXPECT_EQ(alias().substr(0, 52), c.record_1);
    EXPECT_EQ(alias().substr(52), alias_of(5).substr(52));
  }
}

TEST_F(ScreenLoop, EntryWithACommaIsAskedForAgainAfterRedoFromStart) {
  write_alias(alias_of(5));
  EXPECT_EQ(run("A,B\n"), kQuit);
  EXPECT_EQ(row(19), "Redo from start");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{20, 1}));
  EXPECT_EQ(alias(), alias_of(5));
}

TEST_F(ScreenLoop, GoToRoundsHalvesToEvenAndStopsAtTheLastRecord) {
  struct Case {
    std::string entry;
    long shown;
  };
  const Case cases[] = {
      {"5", 5},     {"2.5", 2},   {"3.5", 4},   {"  12  ", 12}, {"&HA", 10},
      {"32700", 40}, {"41", 40},
      // Nothing happens: no number, above 32700, or rounding below 1.
      {"32700.4", 7}, {"32701", 7}, {"1E9", 7},   {"0", 7},     {"X", 7},      {"-5", 7},
      {"0.3", 7},   {"0.5", 7},   {"-0.7", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry \"" + c.entry + "\"");
    write_alias(alias_of(40));
    EXPECT_EQ(run("7\n" + c.entry + "\n"), kQuit);
    EXPECT_EQ(screen.text(5, 26, static_cast<int>(shown(c.shown).size())), shown(c.shown));
  }
}

TEST_F(ScreenLoop, EnterAndMinusWrapAroundTheFile) {
  struct Case {
    std::string typed;
    long shown;
  };
  const Case cases[] = {{"\n", 2}, {"5\n\n", 1}, {"-\n", 5}, {"3\n-\n", 2}, {"\n\n-\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    write_alias(alias_of(5));
    EXPECT_EQ(run(c.typed), kQuit);
    EXPECT_EQ(screen.text(5, 26, 3), shown(c.shown));
  }
}

TEST_F(ScreenLoop, APackKeepsDeletedHeadRecordsInTheirPlaces) {
  const std::string pair = alias_record("ANN", "A2");
  write_alias(alias_file({alias_record("", "GONE"), pair}));
  // Delete the three head records and pack: they stay, so the pair comes to
  // record 4 and not into a head record's place.
  EXPECT_EQ(run("D\nY\n\nD\nY\n\nD\nY\nP\n"), kQuit);
  const std::string deleted_head = std::string(25, ' ') + alias_head_record().substr(25);
  EXPECT_EQ(alias(), deleted_head + deleted_head + deleted_head + pair);
  EXPECT_EQ(screen.text(5, 26, 3), shown(1));
}

TEST_F(ScreenLoop, StartUpFailuresAreReportedBelowTheFrame) {
  struct Case {
    std::string name;
    std::string configuration;  // "" for none
    int error;
  };
  const Case cases[] = {
      {"no tndM.CFG", "", 53},
      {"22 lines", manager_configuration("TNDM.NAM", 22), 62},
      {"empty alias name", manager_configuration(""), 52},
      {"missing directory", manager_configuration("NODIR/TNDM.NAM"), 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir / "tndM.CFG").c_str());
    if (!c.configuration.empty()) write_file(dir / "tndM.CFG", c.configuration);
    EXPECT_EQ(run("A\n"), error_exit_with(c.error));
    EXPECT_EQ(row(16), "           (N)ew User Add             (-) Go back 1 record");
    std::string report = "Error number  " + std::to_string(c.error) + "  located at line  1200 ";
    EXPECT_TRUE(text_in(17, 1, report, 0x06));
    EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 1}));
    EXPECT_FALSE(file_exists(dir / "TNDM.NAM"));
  }
}

}  // namespace
}  // namespace tndm::testing
