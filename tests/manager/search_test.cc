// S and F: finding a pair by its whole first or second name, from record 1
// on, and the pause when nothing is found.
#include <gtest/gtest.h>

#include "support/manager_fixture.h"

namespace tndm::testing {
namespace {

class Search : public ManagerTest {
 protected:
  void SetUp() override {
    write_alias(alias_file({
        alias_record("SMITH", "SMITH2"),     // 4
        alias_record("", "GONE"),            // 5, deleted
        alias_record("JONES", ""),           // 6, no second name
        alias_record("SMITH", "OTHER"),      // 7, a second SMITH
    }));
  }
  std::string shown() const { return screen.text(5, 26, 3); }
};

TEST_F(Search, FindsTheFirstRecordWhoseWholeNameMatches) {
  struct Case {
    std::string typed;
    std::string shown;
  };
  const Case cases[] = {
      {"S\nsmith\n", " 4 "},
      {"7\nS\nsmith\n", " 4 "},  // always from record 1: the lower record wins
      {"S\n\n", " 5 "},          // 25 blanks: the first deleted pair
      {"F\n\n", " 6 "},
      {"S\n" + std::string(25, 'x') + "\n", " 1 "},  // a head record
      {"2\nF\nother\n", " 7 "},
      {"F\n\"smith2\"\n", " 4 "},
      {"S\n" + std::string(26, 'x') + "\njones\n", " 6 "},  // too long: asked again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    EXPECT_EQ(run(c.typed), kQuit);
    EXPECT_EQ(shown(), c.shown);
  }
  EXPECT_EQ(screen.text(6, 26, 25), std::string("JONES") + std::string(20, ' '));
}

TEST_F(Search, QuestionsStandOnRow18) {
  EXPECT_EQ(run("S\n"), kQuit);
  EXPECT_TRUE(text_in(18, 3, "First Account name to search for: ", 0x38));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 39}));

  EXPECT_EQ(run("F\n"), kQuit);
  EXPECT_TRUE(text_in(18, 2, "Tandemidentity name to search for: ", 0x38));
  EXPECT_EQ(screen.cursor(), (ScreenPosition{18, 37}));
}

TEST_F(Search, NotFoundShowsTheWholeKeyAndWaitsForEnter) {
  EXPECT_EQ(run("2\nS\nsmi\n"), kQuit);
  EXPECT_TRUE(text_in(19, 1, "SMI" + std::string(22, ' ') + " not found", 0x38));
  EXPECT_EQ(row(20), "<Enter> to Continue...?");
  EXPECT_EQ(screen.cursor(), (ScreenPosition{20, 25}));
}

TEST_F(Search, AfterNotFoundTheRecordShownBeforeStaysAndRows19And20AreBlank) {
  for (const std::string typed : {"2\nS\nsmi\n\n", "2\nF\nsmith\nanything\n"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    EXPECT_EQ(run(typed), kQuit);
    EXPECT_EQ(shown(), " 2 ");
    EXPECT_EQ(screen.text(6, 26, 25), std::string(25, 'X'));
    EXPECT_TRUE(blank_cells(19, 1, 70, 0x01));
    EXPECT_TRUE(blank_cells(20, 1, 65, 0x01));
  }
}

TEST_F(Search, NothingIsWritten) {
  const std::string before = alias();
  EXPECT_EQ(run("S\nsmith\nF\nnobody\n\n\n-\n"), kQuit);
  EXPECT_EQ(alias(), before);
}

// A recorder or a command appends a pair while the screen is open: S and F
// find it, "-" and a go-to reach it, and A approves it.
TEST_F(Search, PairsAppendedWhileTheScreenIsOpenAreReachedFoundAndChanged) {
  const std::string recorded = alias_record("NEWCOMER", "NEW2", 'N', 'N');
  const std::string before = alias();
  const struct {
    std::string typed;
    std::string shown;
  } cases[] = {
      {"S\nnewcomer\n", " 8 "}, {"F\nnew2\n", " 8 "}, {"-\n", " 8 "}, {"99\n", " 8 "}, {"7\n\n", " 8 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    write_alias(before);
    ActingKeyboard keyboard("", [&] { write_alias(before + recorded); }, c.typed + "A\n");
    EXPECT_EQ(run(keyboard), kQuit);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(alias(), before + alias_record("NEWCOMER", "NEW2", 'N', 'Y'));
  }
}

}  // namespace
}  // namespace tndm::testing
