/*
 * Checks registered_today_or_yesterday against a six-character date string with a two-digit year.
 * The date counts only when it is the current day or the day before.
 */
#include "recorder/registration_day.h"

#include <gtest/gtest.h>

#include <string>

namespace tndm {
namespace {

TEST(RegistrationDay, OnlyTodayOrYesterdayCounts) {
  struct Case {
    LocalTime now;
    std::string last_date_on;
    bool fresh;
  };
  // "991231" counts on 2000-01-01 but not in 2024, so a 99 year matches only when it makes the
  // date yesterday. "240431" is not a real date and is not rolled over to May 1. Any string that
  // is not six digits fails.
  const Case cases[] = {
      {{2024, 3, 5, 9, 5}, "240305", true},
      {{2024, 3, 5, 0, 0, 10}, "240304", true},  // the session crossed midnight
      {{2024, 3, 5, 9, 5}, "240303", false},
      {{2024, 3, 5, 9, 5}, "240306", false},
      {{2024, 3, 5, 9, 5}, "230305", false},     // the same day a year before
      {{2024, 3, 5, 9, 5}, "991231", false},     // an account last on in 1999
      {{2000, 1, 1, 0, 0, 30}, "991231", true},  // midnight at the turn of the century
      {{2000, 1, 1, 0, 0, 30}, "000101", true},
      {{2000, 1, 1, 0, 0, 30}, "991230", false},
      {{2024, 3, 1, 8, 0}, "240229", true},  // leap years
      {{2023, 3, 1, 8, 0}, "230228", true},
      {{2000, 3, 1, 8, 0}, "000229", true},
      {{2024, 5, 1, 8, 0}, "240430", true},
      {{2024, 5, 1, 8, 0}, "240431", false},
      {{2024, 3, 5, 9, 5}, "24035", false},
      {{2024, 3, 5, 9, 5}, "240305 ", false},
      {{2024, 3, 5, 9, 5}, "      ", false},
      {{2024, 3, 5, 9, 5}, std::string(6, '\0'), false},
      {{2024, 3, 5, 9, 5}, "03-05-", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(registered_today_or_yesterday(c.last_date_on, c.now), c.fresh)
        << "\"" << c.last_date_on << "\" on " << c.now.year << "-" << c.now.month << "-" << c.now.day;
  }
}

}  // namespace
}  // namespace tndm
