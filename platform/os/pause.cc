#include "platform/os/pause.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "platform/os/clock.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

// Waits for one key on a terminal without echo or line buffering, so a single
// key ends the pause; the terminal's settings are put back afterwards. A
// limit below 0 waits for the key alone.
bool wait_for_key(std::chrono::milliseconds limit) {
  termios saved{};
  if (os().tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios raw = saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  os().tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  pollfd keyboard{STDIN_FILENO, POLLIN, 0};
  bool pressed = current_clock().poll(&keyboard, 1, limit) > 0 && (keyboard.revents & POLLIN);
  if (pressed) {
    // The key is taken, whatever the read makes of it: the pause has ended.
    char key[16];
    (void)!os().read(STDIN_FILENO, key, sizeof key);
  }
  os().tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return pressed;
}

class KeyboardPause : public Pause {
 public:
  bool reads_keyboard = true;
  void pause_seconds(int seconds) override {
    const std::chrono::milliseconds limit = seconds > 0 ? std::chrono::seconds(seconds) : std::chrono::milliseconds(-1);
    if (reads_keyboard && ::isatty(STDIN_FILENO)) {
      wait_for_key(limit);
    } else if (seconds > 0) {
      current_clock().sleep_for(limit);
    }
  }
};

KeyboardPause keyboard_pause;
Pause* installed = &keyboard_pause;

}  // namespace

Pause& current_pause() { return *installed; }

void set_pause(Pause* replacement) { installed = replacement ? replacement : &keyboard_pause; }

void set_pause_reads_keyboard(bool reads) { keyboard_pause.reads_keyboard = reads; }

}  // namespace tndm
