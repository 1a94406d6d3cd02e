// The real terminal behind the text screen model and the keyboard: the one
// file of the suite that talks to curses.
//
// The terminal shows a TextScreen as it stands: each byte as its character
// of the DOS set (on a UTF-8 locale; otherwise bytes outside ASCII show as
// '?'), each attribute in the PC palette mapped to the terminal's colours
// (the bright foregrounds 8-15 as the terminal's bright colours, or bold where
// it has only 8), and the cursor at the model's cursor. It reads keys as the
// Keyboard interface, drawing the model first so that the user always sees
// the screen the program is waiting on; programs need not draw themselves.
//
// The terminal must be 80 columns wide, have at least the rows the program
// draws on (25 unless it says fewer), and be able to move its cursor to any
// cell (terminfo's cup). start() refuses a smaller one, one without cursor
// addressing (TERM=dumb) and anything that is not a terminal, and leaves it
// as it was; a window made smaller later shows a request to enlarge it, and
// keys typed meanwhile are dropped, until it is large enough again. A
// terminal of fewer than 25 rows shows the model's top rows; should the
// cursor go below them, the view moves down with it.
//
// Ending: curses uses the terminal's alternate screen where it has one, so
// after restore() the shell's screen is back as it was. A program that wants
// its last screen to stay visible calls restore_showing_screen(), which
// prints the model's rows as plain lines on standard output after restoring;
// that works the same in tmux, xterm and the Linux console.
#pragma once

#include <array>
#include <string>

#include "platform/screen/screen_terminal.h"
#include "platform/screen/text_screen.h"

struct screen;  // curses' own, kept out of this header

namespace tndm {

class Terminal final : public ScreenTerminal {
 public:
  // Shows `screen`, which must outlive the terminal, and needs at least
  // `rows_needed` rows (1 to 25). Touches nothing yet.
  explicit Terminal(const TextScreen& screen, int rows_needed = TextScreen::kRows);
  ~Terminal() override;  // restore()
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal on standard input and output: the user's locale,
  // no echo, keys one at a time, the editing keys decoded. Also registers
  // the restore to run at every end of the program (platform/os/end_restores.h).
  // Returns "" on success. Otherwise returns one line saying why the
  // terminal cannot be used (not a terminal, unknown TERM, no cursor
  // addressing, smaller than 80 columns by the rows needed); the terminal is
  // then left as it was,
  // for the program to print the line on standard error and end. Only one
  // Terminal may be started.
  std::string start() override;

  // Draws the model and places the cursor. Does nothing unless started.
  void present();

  // present(), then waits for a key. Enter is Enter, Return or the keypad's
  // Enter; Backspace is the Backspace key, DEL or Ctrl-H; Delete, the arrows
  // Left and Right, Home and End are their keys; a tab is the byte 9; any
  // other character is its byte of the DOS set, and characters the set lacks,
  // other keys and control characters are dropped. Returns EndOfInput when
  // the terminal gives no more input, and from then on, or when not started.
  Key read_key() override;

  // Puts the terminal back as it was before start(). Safe to call twice, and
  // from the signal handlers.
  void restore();

  // restore(), then, if the terminal was ever started, writes the model's
  // rows 1 up to the last one that is not blank on standard output, as
  // characters without colours, blanks at the end of each row removed.
  void restore_showing_screen() override;

 private:
  // Draws the model's rows from `first_row` on, as many as the terminal has.
  void draw_rows(int first_row);
  void draw_too_small();
  bool large_enough() const;
  int colour_pair(int foreground, int background);

  const TextScreen& screen_;
  int rows_needed_;
  bool active_ = false;
  bool was_started_ = false;
  bool input_ended_ = false;
  bool utf8_ = false;
  ::screen* curses_screen_ = nullptr;
  // The curses colour pair of each (foreground, background), made on first use.
  std::array<short, 256> pairs_{};
  short next_pair_ = 1;
};

}  // namespace tndm
