// The time of day, behind an interface so that tests can fix it.
#pragma once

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
};

// A clock that always tells the time it was given.
class FixedClock : public Clock {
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

}  // namespace tndm
