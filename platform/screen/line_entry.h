// Reading one typed line at the cursor of the text screen, the way the
// manager asks for every command, name and answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/keyboard.h"
#include "platform/screen/text_screen.h"

namespace tndm {

// The value of a typed line, or nullopt when the line must be typed again:
// - blanks and tabs at the start are skipped;
// - a double quote starts a quoted value that runs to the next double quote
//   or the end of the line, without the quotes;
// - otherwise the value runs to the first comma or the end of the line, with
//   the blanks at its end removed;
// - letter case stays as typed; an empty or all-blank line gives "".
// Anything but blanks after the value (a comma, or text after the closing
// quote) makes the line unusable: nullopt.
std::optional<std::string> entry_value(std::string_view line);

// Writes the prompt at the cursor in the current colour, and "? " behind it
// when question_mark is set, then lets the user edit one line:
// - a character key inserts its byte at the editing point (blanks, tabs and
//   every byte from 0x20 up except 0x7F; other control bytes are ignored);
// - Backspace removes the byte before the point, Delete the byte at it;
// - Left, Right, Home and End move the point within the line;
// - Enter ends the line and moves the cursor to column 1 of the next row,
//   scrolling the screen when the entry stood on row 25.
// The line is echoed from the cursor position where the entry started, in the
// current colour, and the cursor follows the editing point. The line is at
// most as long as the row has room for with column 80 left free for the
// cursor (80 - starting column bytes); further characters are ignored. Cells
// that the line left when it got shorter are blanked in the current colour;
// cells the line never reached keep what stood there.
//
// A line that entry_value() refuses is answered with "Redo from start" on a
// line of its own, and the prompt is written again on the row below.
//
// Returns the value of the first usable line. Returns nullopt when the
// keyboard reports EndOfInput before Enter; the screen then keeps the partial
// echo and the caller should end the program as on a quit.
std::optional<std::string> read_entry(TextScreen& screen, Keyboard& keyboard,
                                      std::string_view prompt, bool question_mark);

}  // namespace tndm
