// Where a program is, for the report of a failure. Each program keeps one
// number, its current error location (the door's stage or region, the
// recorder's step, the manager's fixed location), and its one handler shows
// and logs that number beside the failure's error number. The number is set
// only through ErrorLocation.
#pragma once

#include <exception>

namespace tndm {

// Makes `where` the current location in `current` for as long as it lives,
// and puts the earlier one back when it goes normally. When a failure
// unwinds through it, the location stays where the failure happened, for
// the handler to report. `current` must outlive it.
class ErrorLocation {
 public:
  ErrorLocation(long& current, long where)
      : current_(current), saved_(current), unwinding_(std::uncaught_exceptions()) {
    current = where;
  }
  ~ErrorLocation() {
    if (std::uncaught_exceptions() == unwinding_) current_ = saved_;
  }
  ErrorLocation(const ErrorLocation&) = delete;
  ErrorLocation& operator=(const ErrorLocation&) = delete;

  // Moves on to `where` within the same span: the next of a run of numbered
  // stages. The earlier location is still the one put back at the end.
  void move_to(long where) { current_ = where; }

 private:
  long& current_;
  long saved_;
  int unwinding_;
};

}  // namespace tndm
