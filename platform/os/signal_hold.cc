#include "platform/os/signal_hold.h"

namespace tndm {

SignalHold::SignalHold() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGHUP);
  sigaddset(&held, SIGTERM);
  // Fails only for a bad argument, which these are not.
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

// Setting the mask back delivers a pending signal before the call returns.
SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tndm
