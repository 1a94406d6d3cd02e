/*
 * Reads one entry from the keyboard onto a text screen and parses it. read_entry prints the prompt
 * and feeds keys to an EditedLine, which redraws the line after each edit. It then passes the
 * finished bytes to entry_value, printing "Redo from start" and asking again until they parse. A
 * value is either a quoted text or the text up to a comma, and anything but blanks after it
 * rejects the line.
 */
#include "platform/screen/line_entry.h"

#include <algorithm>
#include <cstddef>

namespace tndm {
namespace {

bool only_blanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Tab and every byte from space up, except DEL, enter the line; other control bytes are dropped.
bool accepted_byte(unsigned char byte) { return byte == '\t' || (byte >= 0x20 && byte != 0x7F); }

// One line as the user edits it: the bytes, the editing point, and how many
// cells of the screen the echo has covered so far.
class EditedLine {
 public:
  EditedLine(TextScreen& screen, std::size_t longest)
      : screen_(screen), start_(screen.cursor()), longest_(longest) {}

  // Applies an editing key; returns true when the key ends the line (Enter).
  bool apply(Key key) {
    switch (key.kind) {
      case KeyKind::Character:
        // Once the line is full, further characters are dropped rather than overwriting, and
        // point_ moves past each inserted byte.
        if (accepted_byte(key.byte) && bytes_.size() < longest_)
          bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(point_++),
                        static_cast<char>(key.byte));
        break;
      case KeyKind::Backspace:
        if (point_ > 0) bytes_.erase(--point_, 1);
        break;
      case KeyKind::Delete:
        if (point_ < bytes_.size()) bytes_.erase(point_, 1);
        break;
      case KeyKind::Left:
        if (point_ > 0) --point_;
        break;
      case KeyKind::Right:
        if (point_ < bytes_.size()) ++point_;
        break;
      case KeyKind::Home:
        point_ = 0;
        break;
      case KeyKind::End:
        point_ = bytes_.size();
        break;
      case KeyKind::Enter:
      case KeyKind::EndOfInput:
        return true;
    }
    echo();
    return false;
  }

  // Moves the cursor to column 1 of the row below the entry.
  void finish() {
    screen_.move_to(start_.row, start_.column);
    screen_.new_line();
  }

  const std::string& bytes() const { return bytes_; }

 private:
  void echo() {
    screen_.move_to(start_.row, start_.column);
    screen_.write(bytes_);
    // After a deletion, blanks overwrite the cells a longer echo left behind; covered_ holds the
    // widest echo so far.
    if (covered_ > bytes_.size()) screen_.write(std::string(covered_ - bytes_.size(), ' '));
    covered_ = std::max(covered_, bytes_.size());
    screen_.move_to(start_.row, start_.column + static_cast<int>(point_));
  }

  TextScreen& screen_;
  ScreenPosition start_;
  std::size_t longest_;
  std::string bytes_;
  std::size_t point_ = 0;
  std::size_t covered_ = 0;
};

}  // namespace

std::optional<std::string> entry_value(std::string_view line) {
  // On an all-blank line find_first_not_of gives npos, which is clamped to the size so that substr
  // yields an empty rest.
  std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
  std::string_view rest = line.substr(start);
  std::string value;
  if (!rest.empty() && rest.front() == '"') {
    std::size_t close = rest.find('"', 1);
    // For the line "a,b" followed by a space, value is a,b and rest is a blank, which passes. An
    // unclosed quote takes the rest of the line.
    value = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
  } else {
    std::size_t comma = rest.find(',');
    value = rest.substr(0, comma);
    value.erase(value.find_last_not_of(' ') + 1);
    // Rest keeps the comma itself, so any unquoted entry with a comma is rejected: a, b leaves ",
    // b".
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma);
  }
  if (!only_blanks(rest)) return std::nullopt;
  return value;
}

std::optional<std::string> read_entry(TextScreen& screen, Keyboard& keyboard,
                                      std::string_view prompt, bool question_mark) {
  for (;;) {
    screen.write(prompt);
    if (question_mark) screen.write("? ");
    // Column 80 stays free so that the cursor can stand behind a full line.
    EditedLine line(screen, static_cast<std::size_t>(TextScreen::kColumns - screen.cursor().column));
    Key key;
    do {
      key = keyboard.read_key();
    } while (!line.apply(key));
    // EndOfInput ends the line as Enter does but gives no value, so a keyboard that has gone stops
    // the retry loop.
    if (key.kind == KeyKind::EndOfInput) return std::nullopt;
    line.finish();
    if (std::optional<std::string> value = entry_value(line.bytes())) return value;
    screen.write_line("Redo from start");
  }
}

}  // namespace tndm
