#include "platform/line/restore_at_end.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/os/end_restores.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

// A few fixed slots, so that the signal handler walks plain memory and
// allocates nothing.
struct Remembered {
  volatile sig_atomic_t in_use = 0;
  int fd = -1;
  bool has_settings = false;
  ::termios settings{};
  bool has_flags = false;
  int flags = 0;
};
constexpr int kSlots = 8;
Remembered slots[kSlots];

Remembered* slot_for(int fd, bool make) {
  for (Remembered& slot : slots) {
    if (slot.in_use && slot.fd == fd) return &slot;
  }
  if (!make) return nullptr;
  for (Remembered& slot : slots) {
    if (slot.in_use) continue;
    slot = Remembered{};
    slot.fd = fd;
    return &slot;
  }
  return nullptr;
}

// Only async-signal-safe calls, made directly: a test's Os table is not
// meant to be entered from a signal handler.
void give_back_all() {
  for (Remembered& slot : slots) {
    if (!slot.in_use) continue;
    if (slot.has_flags) ::fcntl(slot.fd, F_SETFL, slot.flags);
    if (slot.has_settings) ::tcsetattr(slot.fd, TCSANOW, &slot.settings);
    slot.in_use = 0;
  }
}

}  // namespace

void restore_terminal_at_end(int fd, const ::termios& settings) {
  add_end_restore(give_back_all);
  Remembered* slot = slot_for(fd, true);
  if (!slot) return;
  slot->settings = settings;
  slot->has_settings = true;
  slot->in_use = 1;
}

void restore_status_flags_at_end(int fd, int flags) {
  add_end_restore(give_back_all);
  Remembered* slot = slot_for(fd, true);
  if (!slot) return;
  slot->flags = flags;
  slot->has_flags = true;
  slot->in_use = 1;
}

void restore_now(int fd) {
  Remembered* slot = slot_for(fd, false);
  if (!slot) return;
  slot->in_use = 0;
  if (slot->has_flags) os().file_status(fd, F_SETFL, slot->flags);
  if (slot->has_settings) os().tcsetattr(fd, TCSANOW, &slot->settings);
}

}  // namespace tndm
