// A clock for tests that moves only when told: by advance(), or by a wait
// asked of it, which passes at once. A sleep moves it by its span; a poll
// looks at the descriptors without waiting and, while none is ready, moves
// it on to the end of its limit. Happenings set for a moment (at()) run when
// the clock reaches it, so that a test can let go of a lock or drain a line
// in the middle of a wait. The time of day moves with it from where it
// started. One thread at a time uses it.
#pragma once

#include <chrono>
#include <functional>
#include <map>

#include "platform/os/clock.h"

namespace tndm {

class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(LocalTime start = {}) : start_(start) {}

  // `start` moved on by elapsed().
  LocalTime now() override;
  // The time moved since the clock was made.
  std::chrono::milliseconds elapsed() override { return elapsed_; }
  void sleep_for(std::chrono::milliseconds span) override { advance(span); }
  // A limit below 0 waits for a descriptor for real, as nothing else could
  // move the clock.
  int poll(pollfd* fds, nfds_t count, std::chrono::milliseconds limit) override;

  // Moves the clock on by `span` (nothing at 0 or below), running each
  // happening due on the way at its moment.
  void advance(std::chrono::milliseconds span);
  // Runs `happening` when elapsed() reaches `moment` (at once, within the
  // next wait or advance, when it already has).
  void at(std::chrono::milliseconds moment, std::function<void()> happening);

 private:
  // Moves the clock to the first happening due by `end` and runs it; false
  // when none is due.
  bool run_next_happening(std::chrono::milliseconds end);

  LocalTime start_;
  std::chrono::milliseconds elapsed_{0};
  std::multimap<std::chrono::milliseconds, std::function<void()>> happenings_;
};

}  // namespace tndm
