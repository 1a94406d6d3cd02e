// The manager's screen: the fixed frame (rows 1 to 16), the record values
// (rows 5 to 9, column 26), the work rows 18 to 20 where the command line and
// the commands' questions stand, and the entries typed there.
//
// Every entry returns nullopt when the keyboard has no more keys (the
// terminal went away, or a test's script ran out); the caller then ends the
// run as on Q, writing nothing more.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "manager/screen/screen_state.h"

namespace tndm {

inline constexpr int kWorkRow = 18;
// The rows the manager draws on: the frame, the work rows, and what the add's
// last question, a "Redo from start" or the error exit writes below them. A
// terminal of this many rows shows the whole of it.
inline constexpr int kRowsDrawn = 23;
inline constexpr int kValueColumn = 26;

// Clears the screen and draws the titles, the field labels and the menu; the
// cursor is left at (17, 1) in the menu colour, where the new-file message
// and a failure during start-up are written.
void draw_frame(TextScreen& screen);

// In the command colour: blanks over rows 18 and 19 (columns 1-70) and row 20
// (columns 1-60); the cursor stands at (21, 1).
void clear_work_rows(TextScreen& screen);

// The record number (" 7 " and three blanks) and the four current fields,
// in the value colour, from column 26 of rows 5 to 9.
void show_current(const ScreenState& state);

// Draws the command line on row 18 and reads the command entry at (18, 25).
// The value colour stays set for the command that follows.
std::optional<std::string> read_command(ScreenState& state);

// Writes `text` at (row, column) in the current colour.
void write_at(TextScreen& screen, int row, int column, std::string_view text);

// Reads one entry at the cursor in the current colour, asking again after
// "Redo from start" when the line holds a comma.
std::optional<std::string> read_answer(ScreenState& state);

// Reads a name or search text at the cursor in the value colour,
// upper-cased. One longer than 25 characters cannot be stored: a short
// message stands in the work rows, the refused text is blanked and the entry
// is asked for again at the same place, so a typing mistake never ends the
// program. The message is gone once a usable entry is read.
std::optional<std::string> read_name(ScreenState& state);

// The message read_name shows, at (20, kNameMessageColumn).
inline constexpr std::string_view kNameTooLongText = "Too long: 25 characters at most";
inline constexpr int kNameMessageColumn = 30;

}  // namespace tndm
