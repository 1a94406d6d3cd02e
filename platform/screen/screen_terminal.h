// What a full-screen program needs of the terminal that shows its screen
// model (platform/screen/text_screen.h): to take it over, to read keys from it, and
// to give it back with the last screen left in view. The real one is
// Terminal (platform/terminal/terminal.h); ScriptedTerminal below plays one for tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen/console.h"
#include "platform/screen/keyboard.h"
#include "platform/screen/text_screen.h"

namespace tndm {

class ScreenTerminal : public Keyboard {
 public:
  // Takes the terminal over. Returns "" on success, or one line saying why
  // it cannot be used; the terminal is then left as it was.
  virtual std::string start() = 0;

  // Gives the terminal back as it was before start() and leaves the model's
  // last screen in view on standard output.
  virtual void restore_showing_screen() = 0;
};

// A terminal for tests: it starts at once, its keys come from a script (as
// ScriptedKeyboard plays them), and its end writes the model's 25 rows
// (TextScreen::dump) as one line to the console.
class ScriptedTerminal final : public ScreenTerminal {
 public:
  ScriptedTerminal(const TextScreen& screen, std::string_view typed) : screen_(screen), keys_(typed) {}

  std::string start() override { return ""; }
  Key read_key() override { return keys_.read_key(); }
  void restore_showing_screen() override { console().write_line(screen_.dump()); }

 private:
  const TextScreen& screen_;
  ScriptedKeyboard keys_;
};

}  // namespace tndm
