/*
 * Implements the system clock: the time of day comes from gettimeofday and localtime_r, elapsed
 * from steady_clock, and poll goes through the Os table. Deadline fixes one end point on a clock's
 * elapsed count and measures what remains each time it is asked.
 */
#include "platform/os/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <thread>

#include "platform/os/os.h"

namespace tndm {
namespace {

SystemClock system_clock;
Clock* installed = &system_clock;

}  // namespace

LocalTime SystemClock::now() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  std::tm parts{};
  time_t seconds = tv.tv_sec;
  ::localtime_r(&seconds, &parts);
  // Microseconds become centiseconds by dividing by 10000: 456789 µs gives 45.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     static_cast<int>(tv.tv_usec / 10000)};
}

std::chrono::milliseconds SystemClock::elapsed() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep_for(std::chrono::milliseconds span) { std::this_thread::sleep_for(span); }

int SystemClock::poll(pollfd* fds, nfds_t count, std::chrono::milliseconds limit) {
  // A negative limit becomes -1, an endless poll; a larger one is capped at INT_MAX so the int
  // cast cannot overflow.
  const long long millis = limit.count() < 0 ? -1 : std::min<long long>(limit.count(), INT_MAX);
  return os().poll(fds, count, static_cast<int>(millis));
}

Clock& current_clock() { return *installed; }

void set_clock(Clock* replacement) { installed = replacement ? replacement : &system_clock; }

std::chrono::milliseconds Deadline::left() const {
  // Clamped at 0, so a passed deadline never yields a negative wait.
  return std::max(end_ - clock_->elapsed(), std::chrono::milliseconds{0});
}

// With 350 ms left and a 200 ms step it gives 200; with 120 ms left, 120.
std::chrono::milliseconds Deadline::next_round(std::chrono::milliseconds step) const { return std::min(left(), step); }

}  // namespace tndm
