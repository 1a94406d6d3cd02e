/*
 * Keeps the 25 by 80 screen as one flat array stored row by row, together with the cursor and the
 * current attribute. write stores each byte at the cursor and steps right. After column 80 it
 * calls new_line, which goes to column 1 of the next row, or on row 25 scrolls the array up one
 * row. at() lends the bounds check of the const cell() to writes. text and dump read the rows back
 * byte by byte.
 */
#include "platform/screen/text_screen.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tndm {

TextScreen::TextScreen() = default;

std::uint8_t TextScreen::attribute_of(int foreground, int background) {
  // For (8, 11): (11 & 7) * 16 + (8 & 15) = 3 * 16 + 8 = 56, which is 0x38.
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15));
}

void TextScreen::set_colour(int foreground, int background) {
  current_attribute_ = attribute_of(foreground, background);
}

void TextScreen::clear() {
  cells_.fill(ScreenCell{' ', current_attribute_});
  cursor_ = {1, 1};
}

void TextScreen::move_to(int row, int column) {
  cursor_ = {std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns)};
}

void TextScreen::write(std::string_view bytes) {
  for (char byte : bytes) {
    at(cursor_.row, cursor_.column) = {static_cast<unsigned char>(byte), current_attribute_};
    if (cursor_.column < kColumns)
      ++cursor_.column;
    else
      new_line();
  }
}

void TextScreen::write_line(std::string_view bytes) {
  write(bytes);
  new_line();
}

void TextScreen::new_line() {
  cursor_.column = 1;
  if (cursor_.row < kRows)
    ++cursor_.row;
  else
    scroll_up();
}

const ScreenCell& TextScreen::cell(int row, int column) const {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns);
  // Cell (2, 1) sits at index 80, the first cell after row 1's 80 cells.
  return cells_[(row - 1) * kColumns + (column - 1)];
}

ScreenCell& TextScreen::at(int row, int column) {
  return const_cast<ScreenCell&>(std::as_const(*this).cell(row, column));
}

std::string TextScreen::text(int row) const { return text(row, 1, kColumns); }

std::string TextScreen::text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kColumns; ++c)
    out += static_cast<char>(cell(row, c).byte);
  return out;
}

std::string TextScreen::dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = text(row);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

// The row that comes in at the bottom is blank in the current colour, as the
// PC's scroll fills it.
void TextScreen::scroll_up() {
  // Every row moves up by one and row 1's cells are lost; the last row still holds its old bytes
  // until the fill below.
  std::move(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), ScreenCell{' ', current_attribute_});
}

}  // namespace tndm
