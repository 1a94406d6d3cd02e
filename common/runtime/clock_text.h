// Today's date and the time of day as the programs write them.
#pragma once

#include <string>

#include "platform/os/clock.h"

namespace tndm {

// MM-DD-YYYY, each part with leading zeros.
std::string date_text();
// HH:MM:SS on a 24-hour clock, the seconds rounded to the nearest second
// (50 hundredths and more round up, carrying into minutes and hours; past
// 23:59:59 it turns to 00:00:00 of the same date text).
std::string time_text();

// The same from a given time, for tests and the two functions above.
std::string date_text(const LocalTime& time);
std::string time_text(const LocalTime& time);

}  // namespace tndm
