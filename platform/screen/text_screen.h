// The PC colour text screen as a model in memory: 25 rows of 80 cells, each a
// byte of the DOS character set and an attribute byte, plus the cursor and
// the current colour pair. Programs write into the model only; the terminal
// (platform/terminal/terminal.h) shows it, and tests read it back as text.
//
// Positions are (row, column) counted from (1, 1). The attribute of a colour
// pair (foreground, background) is (background AND 7) * 16 + (foreground AND 15),
// so (8, 11) gives 0x38: dark grey on cyan.
//
// The model is a plain value (a few kilobytes, no pointers): copy it to keep a
// snapshot, compare two with ==.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tndm {

struct ScreenCell {
  unsigned char byte = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

struct ScreenPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // A fresh screen: every cell a blank in light grey on black (0x07), the
  // cursor at (1, 1), the current colour (7, 0).
  TextScreen();

  // The attribute of (foreground, background) as the PC builds it.
  static std::uint8_t attribute_of(int foreground, int background);

  // Later writes, clears and scrolls use this pair. Any numbers are accepted;
  // only their low bits count (background 11 shows as 3, cyan).
  void set_colour(int foreground, int background);
  std::uint8_t current_attribute() const { return current_attribute_; }

  // Every cell becomes a blank in the current colour's attribute (the PC
  // clears to the current background) and the cursor goes to (1, 1).
  void clear();

  // Puts the cursor at (row, column). Positions outside the screen are
  // brought to the nearest cell on it, so the model never holds a cursor
  // that no write could use.
  void move_to(int row, int column);

  // Stores the bytes one per cell from the cursor on, in the current
  // attribute, exactly as given (no byte is a control: 0x0D shows as its
  // glyph). The cursor stands behind the text; a byte written in column 80
  // moves the cursor to column 1 of the next row, and a move below row 25
  // scrolls the screen up by one row instead.
  void write(std::string_view bytes);

  // write(bytes), then the cursor goes to column 1 of the next row; on row 25
  // the screen scrolls up by one row and the cursor stays on row 25.
  void write_line(std::string_view bytes);

  // Moves the cursor to column 1 of the next row, scrolling on row 25.
  void new_line();

  // Read access, mainly for tests and the terminal. Rows and columns must be
  // on the screen; text(row, column, length) stops at the end of the row.
  const ScreenCell& cell(int row, int column) const;
  std::uint8_t attribute(int row, int column) const { return cell(row, column).attribute; }
  std::string text(int row) const;
  std::string text(int row, int column, int length) const;
  ScreenPosition cursor() const { return cursor_; }

  // The whole screen as 25 lines, each ended by '\n', with the blanks at the
  // end of every row removed: the form in which tests compare screens.
  std::string dump() const;

  friend bool operator==(const TextScreen&, const TextScreen&) = default;

 private:
  ScreenCell& at(int row, int column);
  void scroll_up();

  std::array<ScreenCell, kRows * kColumns> cells_{};
  ScreenPosition cursor_{};
  std::uint8_t current_attribute_ = 0x07;
};

}  // namespace tndm
