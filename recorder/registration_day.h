// Whether the newest USERS record can be the caller's own registration, by
// the day it carries.
#pragma once

#include <string_view>

#include "platform/os/clock.h"

namespace tndm {

// True when `last_date_on` (YYMMDD, as the board writes it) is the date of
// `now` or of the day before. A registration carries the day it was made, and
// the caller's session may have crossed midnight before the recorder runs.
// Compared as text, as the board's dates are: an older day, a later one, or
// bytes that are no date give false.
bool registered_today_or_yesterday(std::string_view last_date_on, const LocalTime& now);

}  // namespace tndm
