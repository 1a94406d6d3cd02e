/*
 * Moves simulated time only inside advance(), sleep_for() and poll(). Each runs the due happenings
 * in moment order through run_next_happening, which jumps elapsed_ forward to each one before
 * calling it.
 */
#include "platform/os/simulated_clock.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "platform/os/os.h"

namespace tndm {

LocalTime SimulatedClock::now() {
  // Milliseconds become centiseconds: a start at 95 cs plus 1234 ms gives 95 + 123 = 218 cs, which
  // is 2 whole seconds added and 18 cs left over.
  const long long centiseconds = start_.centisecond + elapsed_.count() / 10;
  std::tm parts{};
  parts.tm_year = start_.year - 1900;
  parts.tm_mon = start_.month - 1;
  parts.tm_mday = start_.day;
  parts.tm_hour = start_.hour;
  parts.tm_min = start_.minute;
  parts.tm_sec = start_.second;
  // Without time zones: a local date and time counted on as a calendar does.
  time_t moment = ::timegm(&parts) + static_cast<time_t>(centiseconds / 100);
  ::gmtime_r(&moment, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     static_cast<int>(centiseconds % 100)};
}

int SimulatedClock::poll(pollfd* fds, nfds_t count, std::chrono::milliseconds limit) {
  // A descriptor that is already ready, or a poll error of -1, returns at once without moving the
  // clock.
  if (const int ready = os().poll(fds, count, 0); ready != 0) return ready;
  if (limit.count() < 0) return os().poll(fds, count, -1);
  const auto end = elapsed_ + limit;
  while (run_next_happening(end)) {
    if (const int ready = os().poll(fds, count, 0); ready != 0) return ready;
  }
  elapsed_ = end;
  return 0;
}

void SimulatedClock::advance(std::chrono::milliseconds span) {
  const auto end = elapsed_ + std::max(span, std::chrono::milliseconds{0});
  while (run_next_happening(end)) {
  }
  elapsed_ = end;
}

void SimulatedClock::at(std::chrono::milliseconds moment, std::function<void()> happening) {
  happenings_.emplace(moment, std::move(happening));
}

bool SimulatedClock::run_next_happening(std::chrono::milliseconds end) {
  auto next = happenings_.begin();
  if (next == happenings_.end() || next->first > end) return false;
  // A happening set for a moment already passed runs without moving the clock back.
  if (next->first > elapsed_) elapsed_ = next->first;
  // The happening is taken out of the map before it runs, so a happening that calls at() or
  // advance() itself finds the map consistent.
  auto happening = std::move(next->second);
  happenings_.erase(next);
  happening();
  return true;
}

}  // namespace tndm
