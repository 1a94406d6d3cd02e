/*
 * Tests the line editor the screens read entries with: entry_value turns a finished line into its
 * value, or nullopt where the line must bring "Redo from start", and read_entry echoes and edits
 * keys at the cursor until Enter. ReadEntryTest drives read_entry with a TextScreen and a
 * ScriptedKeyboard whose keys are all queued before the read starts. A script that runs out before
 * Enter makes the read give nullopt.
 */
#include "platform/screen/line_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/screen/keyboard.h"
#include "platform/screen/text_screen.h"

namespace tndm {
namespace {

// Unquoted lines are trimmed of blanks and tabs at both ends. A line that opens with a quote keeps
// everything up to the closing quote or the end of the line, and nothing but blanks may follow
// that quote. A quote later in the line is plain text, and any comma outside quotes refuses the
// line.
TEST(EntryValueTest, ValueRule) {
  struct Case {
    std::string line;
    std::optional<std::string> value;  // nullopt: "Redo from start"
  };
  const Case cases[] = {
      {"", ""},
      {"    ", ""},
      {"A", "A"},
      {"  a  ", "a"},
      {"\t \tq", "q"},
      {"Smith John  ", "Smith John"},
      {"mIxEd", "mIxEd"},
      {"\x81x\xE1", "\x81x\xE1"},
      {"a\"b\"", "a\"b\""},
      {"\"a,b\"", "a,b"},
      {"  \"  x  \"   ", "  x  "},
      {"\"open to the end ", "open to the end "},
      {"\"\"", ""},
      {"\"", ""},
      {"A,B", std::nullopt},
      {"A,", std::nullopt},
      {"A ,  ", std::nullopt},
      {",", std::nullopt},
      {"\"abc\"d", std::nullopt},
      {"\"abc\" ,", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line [" + c.line + "]");
    EXPECT_EQ(entry_value(c.line), c.value);
  }
}

class ReadEntryTest : public ::testing::Test {
 protected:
  // Reads an entry at (row, column) in colour (8, 11) with no prompt.
  std::optional<std::string> entry_at(int row, int column) {
    screen.move_to(row, column);
    // The echoed cells then carry attribute 0x38, which the tests tell apart from the 0x07 of
    // cells the entry never touched.
    screen.set_colour(8, 11);
    return read_entry(screen, keyboard, "", false);
  }

  TextScreen screen;
  ScriptedKeyboard keyboard;
};

TEST_F(ReadEntryTest, EchoesInCurrentColourAndEnterGoesToNextRow) {
  keyboard.type("Ab c\n");
  EXPECT_EQ(entry_at(18, 25), "Ab c");
  // Columns 24 and 29 lie just outside the four typed cells: their blanks and 0x07 show the echo
  // covers no more than it typed.
  EXPECT_EQ(screen.text(18, 24, 6), " Ab c ");
  EXPECT_EQ(screen.attribute(18, 24), 0x07);
  for (int column = 25; column <= 28; ++column) EXPECT_EQ(screen.attribute(18, column), 0x38);
  EXPECT_EQ(screen.attribute(18, 29), 0x07);
  EXPECT_EQ(screen.cursor(), (ScreenPosition{19, 1}));
  EXPECT_EQ(keyboard.remaining(), 0u);
}

TEST_F(ReadEntryTest, PromptWithQuestionMarkStandsBeforeTheEntry) {
  screen.move_to(20, 1);
  keyboard.type("x\n");
  EXPECT_EQ(read_entry(screen, keyboard, "<Enter> to Continue...", true), "x");
  EXPECT_EQ(screen.text(20, 1, 25), "<Enter> to Continue...? x");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{21, 1}));
}

TEST_F(ReadEntryTest, CommaBringsRedoFromStartAndAsksAgainOnTheRowBelow) {
  keyboard.type("A,B\n a \n");
  EXPECT_EQ(entry_at(18, 25), "a");
  EXPECT_EQ(screen.text(18, 25, 4), "A,B ");
  EXPECT_EQ(screen.text(19), "Redo from start" + std::string(65, ' '));
  EXPECT_EQ(screen.attribute(19, 1), 0x38);
  // The refused "A,B" stays on row 18 and the message fills row 19 to 80 columns (15 + 65). The
  // new entry starts at column 1 of row 20, not at the first entry's column 25.
  EXPECT_EQ(screen.text(20, 1, 4), " a  ");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{21, 1}));
}

TEST_F(ReadEntryTest, RedoWritesThePromptAgain) {
  screen.move_to(20, 1);
  keyboard.type("\"x\"y\n\n");
  EXPECT_EQ(read_entry(screen, keyboard, "Go on", true), "");
  // "\"x\"y" has text after its closing quote, so it is refused; the prompt is written again on
  // row 22, and the bare Enter then gives "".
  EXPECT_EQ(screen.text(20, 1, 10), "Go on? \"x\"");
  EXPECT_EQ(screen.text(21, 1, 15), "Redo from start");
  EXPECT_EQ(screen.text(22, 1, 8), "Go on?  ");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{23, 1}));
}

TEST_F(ReadEntryTest, EditingKeys) {
  using K = KeyKind;
  struct Step {
    const char* typed;  // typed text, or nullptr for the key
    KeyKind key;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string value;
  };
  // In "keys at the ends do nothing", Right and Delete at the end of "ab", and Left and backspace
  // at its start, change nothing. The "c" typed after Home therefore lands first, giving "cab".
  const Case cases[] = {
      {"backspace at end", {{"abc", {}}, {"\b", {}}}, "ab"},
      {"backspace in middle", {{"abc", {}}, {nullptr, K::Left}, {nullptr, K::Left}, {"\b", {}}}, "bc"},
      {"insert in middle", {{"ac", {}}, {nullptr, K::Left}, {"b", {}}}, "abc"},
      {"delete at home", {{"abc", {}}, {nullptr, K::Home}, {nullptr, K::Delete}}, "bc"},
      {"home and end", {{"abc", {}}, {nullptr, K::Home}, {"x", {}}, {nullptr, K::End}, {"y", {}}}, "xabcy"},
      {"right after home", {{"abc", {}}, {nullptr, K::Home}, {nullptr, K::Right}, {"X", {}}}, "aXbc"},
      {"keys at the ends do nothing",
       {{"ab", {}}, {nullptr, K::Right}, {nullptr, K::Delete}, {nullptr, K::Home},
        {nullptr, K::Left}, {"\b", {}}, {"c", {}}},
       "cab"},
      {"control bytes ignored, tab kept", {{"a\x01\x1b\tb", {}}}, "a\tb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen fresh;
    // Each case gets a blank screen and an empty keyboard, so no echo or leftover key of one case
    // reaches the next.
    screen = fresh;
    keyboard = ScriptedKeyboard();
    for (const Step& step : c.steps) {
      if (step.typed)
        keyboard.type(step.typed);
      else
        keyboard.press(step.key);
    }
    keyboard.type("\n");
    EXPECT_EQ(entry_at(18, 41), c.value);
    EXPECT_EQ(screen.text(18, 41, static_cast<int>(c.value.size())), c.value);
  }
}

TEST_F(ReadEntryTest, CursorFollowsTheEditingPoint) {
  keyboard.type("abcd").press(KeyKind::Left).press(KeyKind::Left);
  EXPECT_EQ(entry_at(18, 25), std::nullopt);  // the script ends before Enter
  // After "abcd" from column 25 the cursor stands at 29; two Lefts bring it back to 27.
  EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 27}));
  EXPECT_EQ(screen.text(18, 25, 4), "abcd");
}

TEST_F(ReadEntryTest, ShorterLineBlanksOnlyTheCellsItHadCovered) {
  screen.move_to(18, 25);
  screen.write("0123456789");
  keyboard.type("abc\b\b\n");
  EXPECT_EQ(entry_at(18, 25), "a");
  // "abc" covered columns 25 to 27 before two backspaces left "a", so only 26 and 27 are blanked.
  // Columns 28 and 29 keep "34" and their old attribute.
  EXPECT_EQ(screen.text(18, 25, 5), "a  34");
  EXPECT_EQ(screen.attribute(18, 27), 0x38);
  EXPECT_EQ(screen.attribute(18, 28), 0x07);
}

TEST_F(ReadEntryTest, LineEndsBeforeColumnEighty) {
  screen.move_to(18, 80);
  screen.write("|");
  keyboard.type("abcdefgh\n");
  // From column 75 only columns 75 to 79 take keys, so "fgh" is dropped and the "|" at column 80
  // stays.
  EXPECT_EQ(entry_at(18, 75), "abcde");
  EXPECT_EQ(screen.text(18, 75, 6), "abcde|");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{19, 1}));
}

TEST_F(ReadEntryTest, LongNamesFitBehindTheEditQuestion) {
  // A name of 26 characters must reach the program, which refuses it itself.
  std::string name(26, 'N');
  keyboard.type(name + "\n");
  EXPECT_EQ(entry_at(18, 41), name);
}

TEST_F(ReadEntryTest, EnterOnLastRowScrolls) {
  screen.write("top row");
  keyboard.type("x,y\nz\n");
  EXPECT_EQ(entry_at(25, 1), "z");
  // Each Enter on row 25 scrolls the screen up one row. The three Enters (after "x,y", after the
  // message, after "z") leave those lines on rows 22 to 24 and push "top row" off row 1.
  EXPECT_EQ(screen.text(22, 1, 3), "x,y");
  EXPECT_EQ(screen.text(23, 1, 15), "Redo from start");
  EXPECT_EQ(screen.text(24, 1, 2), "z ");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{25, 1}));
  EXPECT_EQ(screen.text(1, 1, 7), "       ");
}

TEST_F(ReadEntryTest, EndOfInputGivesNothingAndKeepsGivingIt) {
  // With nothing queued, the read gives nullopt at once, and the keyboard goes on reporting
  // EndOfInput on every later read.
  EXPECT_EQ(entry_at(18, 25), std::nullopt);
  EXPECT_EQ(keyboard.read_key(), Key::special(KeyKind::EndOfInput));
  EXPECT_EQ(keyboard.read_key(), Key::special(KeyKind::EndOfInput));
}

}  // namespace
}  // namespace tndm
