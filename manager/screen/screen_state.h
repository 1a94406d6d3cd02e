// The manager's run on its full screen: the model (manager/model/manager_state.h)
// with the screen that shows it and the keyboard its commands come from.
// Commands change the model and write their questions to the screen; the
// loop (manager/screen/command_loop.h) writes a changed record back and shows
// the record again.
#pragma once

#include "manager/model/manager_state.h"
#include "platform/screen/keyboard.h"
#include "platform/screen/text_screen.h"

namespace tndm {

struct ScreenState : ManagerState {
  ScreenState(TextScreen& screen, Keyboard& keyboard) : screen(screen), keyboard(keyboard) {}

  TextScreen& screen;
  Keyboard& keyboard;
};

// Colour pairs (foreground, background) of the manager's screen.
struct Colour {
  int foreground;
  int background;
};
inline constexpr Colour kTitleColour{4, 0};      // red
inline constexpr Colour kLabelColour{5, 0};      // magenta
inline constexpr Colour kMenuColour{6, 0};       // brown
inline constexpr Colour kValueColour{8, 11};     // dark grey on cyan: values, entries, questions
inline constexpr Colour kCommandColour{1, 0};    // blue: the command line, clearing the work rows
inline constexpr Colour kDeleteColour{11, 0};    // light cyan: the delete question

inline void set_colour(TextScreen& screen, Colour colour) { screen.set_colour(colour.foreground, colour.background); }

// How a command ended: done, or the keyboard had no more keys in the middle
// of it (the run then ends as on Q, and nothing more is written).
enum class CommandEnd { done, input_ended };

}  // namespace tndm
