/*
 * Keeps a fixed array of restore functions, which exit() and the SIGTERM, SIGHUP and SIGINT
 * handlers run in registration order. The first call to add_end_restore installs those hooks.
 */
#include "platform/os/end_restores.h"

#include <signal.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/os/os.h"

namespace tndm {
namespace {

// Fixed slots, so that the signal handler walks plain memory.
constexpr int kSlots = 4;
void (*volatile restores[kSlots])() = {};
volatile sig_atomic_t restore_count = 0;

void run_all() {
  for (int i = 0; i < restore_count; ++i) restores[i]();
}

extern "C" void run_all_then_reraise(int signal_number) {
  run_all();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);  // delivered with the default action once the handler returns
}

void install_hooks_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(run_all);
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old_action {};
    os().sigaction(signal_number, nullptr, &old_action);
    // A signal that is already ignored or handled elsewhere is left as it is; only one still at
    // its default action gets this handler.
    if (old_action.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = run_all_then_reraise;
    sigemptyset(&action.sa_mask);
    os().sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void add_end_restore(void (*restore)()) {
  install_hooks_once();
  for (int i = 0; i < restore_count; ++i) {
    if (restores[i] == restore) return;
  }
  if (restore_count == kSlots) return;
  restores[restore_count] = restore;
  // The count rises only after the slot is filled, so a signal arriving between the two steps
  // never calls an empty slot.
  restore_count = restore_count + 1;
}

}  // namespace tndm
