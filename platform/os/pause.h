// The interruptible pause: so many seconds, or until a key is pressed at the
// local keyboard, whichever comes first.
#pragma once

#include <vector>

namespace tndm {

class Pause {
 public:
  virtual ~Pause() = default;
  // Waits `seconds` seconds or until a key at the local keyboard; 0 waits for
  // a key only. The key is consumed and not passed on.
  virtual void pause_seconds(int seconds) = 0;
};

// A pause that only counts, for tests.
class CountingPause : public Pause {
 public:
  void pause_seconds(int seconds) override { calls.push_back(seconds); }
  std::vector<int> calls;
};

// The pause in use: the real one (the local keyboard is standard input when it
// is a terminal; otherwise the pause just waits), which waits through the clock
// in use (platform/os/clock.h), unless a test installed another.
Pause& current_pause();

// false: standard input is the caller's line, not a local keyboard, and the
// real pause just waits and reads nothing, so that no key the caller typed
// for the next program is taken. true (the default): as above.
void set_pause_reads_keyboard(bool reads);
// Installs `replacement` (not owned); nullptr puts the real pause back.
void set_pause(Pause* replacement);

}  // namespace tndm
