/*
 * Gives the time of day through a replaceable Clock. By default the system clock splits
 * gettimeofday into local calendar fields, and set_clock swaps in another clock.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

namespace tndm {
namespace {

class SystemClock : public Clock {
 public:
  LocalTime now() override {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm parts{};
    time_t seconds = tv.tv_sec;
    ::localtime_r(&seconds, &parts);
    // tm counts years from 1900 and months from 0. Microseconds divided by 10000 give
    // centiseconds: 456789 µs is 45.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     static_cast<int>(tv.tv_usec / 10000)};
  }
};

SystemClock system_clock;
Clock* installed = &system_clock;

}  // namespace

Clock& current_clock() { return *installed; }

void set_clock(Clock* replacement) { installed = replacement ? replacement : &system_clock; }

}  // namespace tndm
