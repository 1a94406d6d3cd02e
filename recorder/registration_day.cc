/*
 * Decides whether a USERS date is today or yesterday by writing both days as YYMMDD text and
 * comparing bytes, so no date parsing of the record is needed.
 */
#include "recorder/registration_day.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace tndm {
namespace {

std::string yymmdd(const std::chrono::year_month_day& date) {
  char text[16];
  // Keeps the last two digits of the year: 2024 gives 24. A negative remainder, such as -5, gets
  // 100 added and becomes 95, so the field always has two digits.
  int year = static_cast<int>(date.year()) % 100;
  std::snprintf(text, sizeof text, "%02d%02u%02u", year < 0 ? year + 100 : year,
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

bool registered_today_or_yesterday(std::string_view last_date_on, const LocalTime& now) {
  using namespace std::chrono;
  const year_month_day today{year{now.year}, month{static_cast<unsigned>(now.month)},
                             day{static_cast<unsigned>(now.day)}};
  // Counting back through the calendar: the day before 1 March 2000 is 29 February.
  const year_month_day yesterday{sys_days{today} - days{1}};
  return last_date_on == yymmdd(today) || last_date_on == yymmdd(yesterday);
}

}  // namespace tndm
