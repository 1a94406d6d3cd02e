// Time, behind one interface: the time of day the programs write into their
// files, and the count that every wait of the programs measures and spends
// (the sharing and lock waits, the pack's waits, the connect limit of a TCP
// caller, the stall limit of a caller's line, the pause). Tests install a
// clock of their own (platform/os/simulated_clock.h) and drive time instead of
// sleeping.
#pragma once

#include <poll.h>

#include <chrono>

namespace tndm {

struct LocalTime {
  int year = 1993, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, centisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;

  // The local date and time of day.
  virtual LocalTime now() = 0;

  // A count that only ever goes forward, from some start of its own: what a
  // wait measures. Setting the time of day does not move it.
  virtual std::chrono::milliseconds elapsed() = 0;

  // Waits `span` (nothing at 0 or below).
  virtual void sleep_for(std::chrono::milliseconds span) = 0;

  // poll(2) on `fds` for at most `limit`; a limit below 0 waits until one is
  // ready. Returns as poll does: how many are ready, 0 when the limit passed
  // first, -1 with errno (EINTR when a signal came in between).
  virtual int poll(pollfd* fds, nfds_t count, std::chrono::milliseconds limit) = 0;
};

// The system's clock; its polls pass through the Os table (platform/os/os.h).
class SystemClock : public Clock {
 public:
  LocalTime now() override;
  std::chrono::milliseconds elapsed() override;
  void sleep_for(std::chrono::milliseconds span) override;
  int poll(pollfd* fds, nfds_t count, std::chrono::milliseconds limit) override;
};

// Always tells the time it was given; waits as the system clock waits, so
// that programs run on it still wait for one another for real.
class FixedClock : public SystemClock {
 public:
  explicit FixedClock(LocalTime time) : time_(time) {}
  LocalTime now() override { return time_; }
  void set(LocalTime time) { time_ = time; }

 private:
  LocalTime time_;
};

// The clock in use: the system clock unless a test installed another.
Clock& current_clock();
// Installs `replacement` (not owned); nullptr puts the system clock back.
void set_clock(Clock* replacement);

// The end of one wait of `span` on `clock`, from the moment it is made.
class Deadline {
 public:
  Deadline(Clock& clock, std::chrono::milliseconds span) : clock_(&clock), end_(clock.elapsed() + span) {}

  // What is left of the span; 0 once it has passed.
  std::chrono::milliseconds left() const;
  bool passed() const { return left().count() == 0; }
  // left(), or `step` when less: one round of a wait that looks again
  // every `step`.
  std::chrono::milliseconds next_round(std::chrono::milliseconds step) const;

 private:
  Clock* clock_;
  std::chrono::milliseconds end_;
};

}  // namespace tndm
