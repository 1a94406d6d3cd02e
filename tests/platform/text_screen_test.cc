/*
 * Checks TextScreen, a 25-row, 80-column grid with 1-based rows and columns, each cell holding a
 * byte and an attribute. Writing stores bytes unchanged and advances the cursor, wrapping past
 * column 80. Leaving the last row scrolls the grid up one row, and new rows and clear take the
 * current attribute.
 */
#include "platform/screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tndm {
namespace {

TEST(TextScreenTest, AttributeIsBackgroundTimesSixteenPlusForeground) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // The expected values fit foreground taken modulo 16 and background modulo 8. For example, (8,
  // 11) gives 3 × 16 + 8 = 0x38, and (16, 8) gives 0x00.
  const Case cases[] = {
      {8, 11, 0x38}, {1, 0, 0x01}, {11, 0, 0x0B}, {4, 0, 0x04},
      {7, 0, 0x07},  {15, 7, 0x7F}, {16, 8, 0x00}, {31, 15, 0x7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "colour (" << c.foreground << ", " << c.background << ")");
    EXPECT_EQ(TextScreen::attribute_of(c.foreground, c.background), c.attribute);
    TextScreen screen;
    screen.set_colour(c.foreground, c.background);
    screen.write("x");
    EXPECT_EQ(screen.attribute(1, 1), c.attribute);
    EXPECT_EQ(screen.current_attribute(), c.attribute);
  }
}

TEST(TextScreenTest, FreshScreenIsBlankGreyOnBlackWithCursorHome) {
  TextScreen screen;
  EXPECT_EQ(screen.text(1), std::string(80, ' '));
  EXPECT_EQ(screen.attribute(25, 80), 0x07);
  EXPECT_EQ(screen.cursor(), (ScreenPosition{1, 1}));
  // Dump ends each row with a newline and drops trailing blanks, so a blank screen is 25 bare
  // newlines.
  EXPECT_EQ(screen.dump(), std::string(25, '\n'));
}

TEST(TextScreenTest, WriteLeavesCursorBehindTextAndWriteLineGoesToNextRow) {
  TextScreen screen;
  screen.move_to(5, 26);
  screen.set_colour(8, 11);
  screen.write(" 7 ");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{5, 29}));
  screen.write("   ");
  // The second write fills columns 29 to 31, so the colour covers 26 to 31 while 25 and 32 keep
  // the default 0x07.
  EXPECT_EQ(screen.text(5, 26, 6), " 7    ");
  EXPECT_EQ(screen.attribute(5, 25), 0x07);
  EXPECT_EQ(screen.attribute(5, 26), 0x38);
  EXPECT_EQ(screen.attribute(5, 31), 0x38);
  EXPECT_EQ(screen.attribute(5, 32), 0x07);

  screen.set_colour(1, 0);
  screen.write_line("abc");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{6, 1}));
  screen.write_line("");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{7, 1}));
  // "abc" lands at column 32, where the cursor stood: 25 + 9 + 46 = 80 columns.
  EXPECT_EQ(screen.text(5), std::string(25, ' ') + " 7    abc" + std::string(46, ' '));
}

TEST(TextScreenTest, BytesAreStoredUnchangedIncludingControlsAndHighBytes) {
  TextScreen screen;
  // CR and LF are stored as cells like any other byte, so five bytes move the cursor from column 1
  // to 6.
  screen.write(std::string("\x01\r\n\xB3\x00", 5));
  EXPECT_EQ(screen.text(1, 1, 5), std::string("\x01\r\n\xB3\x00", 5));
  EXPECT_EQ(screen.cell(1, 4), (ScreenCell{0xB3, 0x07}));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{1, 6}));
}

TEST(TextScreenTest, WritingPastColumnEightyWrapsToNextRow) {
  TextScreen screen;
  screen.move_to(3, 78);
  screen.write("ABCDE");
  EXPECT_EQ(screen.text(3, 78, 3), "ABC");
  EXPECT_EQ(screen.text(4, 1, 3), "DE ");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{4, 3}));

  screen.move_to(6, 71);
  screen.write(std::string(10, 'x'));  // ends exactly in column 80
  // Column 71 plus 10 bytes reaches 81, so the cursor wraps at once instead of resting on 80.
  EXPECT_EQ(screen.cursor(), (ScreenPosition{7, 1}));
}

TEST(TextScreenTest, NewLineOnLastRowScrollsUpByOneRow) {
  TextScreen screen;
  screen.write_line("top");
  screen.write_line("second");
  screen.move_to(25, 1);
  screen.set_colour(1, 0);
  screen.write_line("bottom");

  // The newline on row 25 scrolls, so "bottom" moves up to row 24 and the cursor stays on row 25.
  EXPECT_EQ(screen.cursor(), (ScreenPosition{25, 1}));
  EXPECT_EQ(screen.text(1, 1, 6), "second");  // "top" scrolled away
  EXPECT_EQ(screen.text(24, 1, 6), "bottom");
  EXPECT_EQ(screen.attribute(24, 1), 0x01);
  EXPECT_EQ(screen.text(25), std::string(80, ' '));
  EXPECT_EQ(screen.attribute(25, 80), 0x01);  // the new row is blank in the current colour
}

TEST(TextScreenTest, WritingTheLastCellScrolls) {
  TextScreen screen;
  screen.write("first");
  screen.move_to(25, 79);
  // Filling cell (25, 80) scrolls even without a newline, which pushes "first" off row 1.
  screen.write("yz");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{25, 1}));
  EXPECT_EQ(screen.text(24, 79, 2), "yz");
  EXPECT_EQ(screen.text(1, 1, 5), "     ");
}

TEST(TextScreenTest, ClearBlanksInCurrentColourAndHomesCursor) {
  TextScreen screen;
  screen.write("junk");
  screen.set_colour(4, 1);
  screen.move_to(10, 10);
  screen.clear();
  EXPECT_EQ(screen.cursor(), (ScreenPosition{1, 1}));
  // 0x14 is background 1 × 16 + foreground 4.
  EXPECT_EQ(screen.cell(1, 1), (ScreenCell{' ', 0x14}));
  EXPECT_EQ(screen.cell(25, 80), (ScreenCell{' ', 0x14}));
}

TEST(TextScreenTest, MoveOutsideTheScreenStaysOnTheScreen) {
  TextScreen screen;
  screen.move_to(0, 0);
  EXPECT_EQ(screen.cursor(), (ScreenPosition{1, 1}));
  screen.move_to(30, 99);
  EXPECT_EQ(screen.cursor(), (ScreenPosition{25, 80}));
}

TEST(TextScreenTest, TextOfPartRowStopsAtRowEnd) {
  TextScreen screen;
  screen.move_to(2, 79);
  screen.write("ab");
  // Starting at column 79, only two cells remain in the row.
  EXPECT_EQ(screen.text(2, 79, 10), "ab");
}

TEST(TextScreenTest, DumpDropsTrailingBlanksAndCopiesCompareEqual) {
  TextScreen screen;
  screen.move_to(2, 3);
  screen.write("hi  ");
  std::string expected = "\n  hi\n" + std::string(23, '\n');
  EXPECT_EQ(screen.dump(), expected);

  TextScreen copy = screen;
  EXPECT_EQ(copy, screen);
  copy.set_colour(2, 0);
  copy.move_to(2, 3);
  copy.write("h");  // same text, other attribute
  EXPECT_EQ(copy.dump(), screen.dump());
  // Equality compares attributes while dump shows only text, so the copy differs yet dumps the
  // same.
  EXPECT_NE(copy, screen);
}

}  // namespace
}  // namespace tndm
