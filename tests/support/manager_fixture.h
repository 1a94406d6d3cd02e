// Running the manager (tndmmgr_lib) in a scratch directory on the screen
// model with scripted keys, for the manager's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "manager/screen/command_loop.h"
#include "platform/screen/keyboard.h"
#include "platform/screen/text_screen.h"
#include "support/board_builders.h"
#include "support/test_files.h"

namespace tndm::testing {

// Keys from `before`, then `action` runs once (another program touching the
// files, say), then keys from `after`.
class ActingKeyboard : public Keyboard {
 public:
  ActingKeyboard(std::string_view before, std::function<void()> action, std::string_view after)
      : before_(before), action_(std::move(action)), after_(after) {}

  Key read_key() override {
    if (before_.remaining() > 0) return before_.read_key();
    if (action_) std::exchange(action_, nullptr)();
    return after_.read_key();
  }

 private:
  ScriptedKeyboard before_;
  std::function<void()> action_;
  ScriptedKeyboard after_;
};

// The manager in a fresh current directory with tndM.CFG naming TNDM.NAM.
class ManagerTest : public ::testing::Test {
 protected:
  ManagerTest() {
    dir.enter();
    write_file(dir / "tndM.CFG", manager_configuration("TNDM.NAM"));
  }

  void write_alias(const std::string& bytes) { write_file(dir / "TNDM.NAM", bytes); }
  std::string alias() const { return read_file(dir / "TNDM.NAM"); }

  // Runs the manager until the typed keys are used up (which ends it as Q).
  ManagerOutcome run(std::string_view typed) {
    ScriptedKeyboard keyboard(typed);
    return run(keyboard);
  }
  ManagerOutcome run(Keyboard& keyboard) {
    screen = TextScreen();
    return run_manager(screen, keyboard);
  }

  // A row with its trailing blanks removed.
  std::string row(int r) const {
    std::string text = screen.text(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The record number shown on row 5, as the screen shows it (" 7 ").
  std::string shown_record() const { return screen.text(5, 26, 6); }

  // True when the cells from (r, first) to (r, last) are blanks in `attribute`.
  bool blank_cells(int r, int first, int last, std::uint8_t attribute) const {
    for (int c = first; c <= last; ++c)
      if (screen.cell(r, c).byte != ' ' || screen.attribute(r, c) != attribute) return false;
    return true;
  }
  // True when every cell of the text starting at (r, c) has `attribute`.
  bool text_in(int r, int c, std::string_view text, std::uint8_t attribute) const {
    if (screen.text(r, c, static_cast<int>(text.size())) != text) return false;
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
      if (screen.attribute(r, c + i) != attribute) return false;
    return true;
  }

  ScratchDir dir;
  TextScreen screen;
};

inline constexpr ManagerOutcome kQuit{ManagerEnd::quit, 0};
inline ManagerOutcome error_exit_with(int number) { return {ManagerEnd::error_exit, number, kManagerLocation}; }

}  // namespace tndm::testing

namespace tndm {
inline void PrintTo(const ManagerOutcome& o, std::ostream* out) {
  *out << "{end " << static_cast<int>(o.end) << ", error " << o.error_number << " at " << o.location << "}";
}
}  // namespace tndm
