// Holding back the signals that end a program from the keyboard or the
// terminal, while a change to a shared file must not be cut short.
#pragma once

#include <signal.h>

namespace tndm {

// While a SignalHold lives, SIGINT, SIGHUP and SIGTERM wait: one that arrives
// meanwhile stays pending and acts when the hold ends, exactly as it would
// have acted on arrival (a handler runs, or the default ends the process).
// Holds nest: only the outermost one lets the signals through.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace tndm
