/*
 * Checks the date rules for a user update: today's month-day-year text becomes yymmdd, any stored
 * date other than today, earlier, later or blank, counts as a first call, and expiry compares
 * yymmdd texts.
 */
#include <gtest/gtest.h>

#include "door/run/user_update.h"

namespace tndm {
namespace {

TEST(UserDates, TodayAsYymmdd) {
  EXPECT_EQ(date_yymmdd("03-05-2024"), "240305");
  EXPECT_EQ(date_yymmdd("12-31-1999"), "991231");
}

TEST(UserDates, FirstCallOfDayOnAnyOtherDate) {
  EXPECT_FALSE(is_first_call_of_day("240305", "240305"));
  EXPECT_TRUE(is_first_call_of_day("240304", "240305"));
  EXPECT_TRUE(is_first_call_of_day("240306", "240305")) << "a later date counts too";
  EXPECT_TRUE(is_first_call_of_day("      ", "240305"));
}

// As text 000115 sorts before 991231 and so counts as expired; all zeros or blanks never expire.
TEST(UserDates, ExpiryComparedAsText) {
  struct Case {
    const char* expiry;
    const char* today;
    bool expired;
  } cases[] = {
      {"240304", "240305", true},  {"240305", "240305", false}, {"240306", "240305", false},
      {"000000", "240305", false}, {"      ", "240305", false}, {"000115", "991231", true},
      {"000001", "991231", true},  {"991231", "000101", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(has_expired(c.expiry, c.today), c.expired) << "expiry '" << c.expiry << "' today " << c.today;
}

}  // namespace
}  // namespace tndm
