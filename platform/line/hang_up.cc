#include "platform/line/hang_up.h"

#include <signal.h>

#include "platform/os/os.h"

namespace tndm {
namespace {

volatile sig_atomic_t hung_up = 0;

extern "C" void mark_hung_up(int) { hung_up = 1; }

}  // namespace

void take_hang_up_as_lost_carrier() {
  struct sigaction old_action {};
  if (os().sigaction(SIGHUP, nullptr, &old_action) == 0 && old_action.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = mark_hung_up;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a read or write of a board file goes on as if nothing came.
  action.sa_flags = SA_RESTART;
  os().sigaction(SIGHUP, &action, nullptr);
}

bool line_hung_up() { return hung_up != 0; }

}  // namespace tndm
