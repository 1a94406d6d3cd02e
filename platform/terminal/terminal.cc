#include "platform/terminal/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/charset/cp437.h"
#include "platform/os/end_restores.h"

namespace tndm {
namespace {

// The terminal that the signal handlers and the exit hook restore.
std::atomic<Terminal*> g_started{nullptr};

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, grey)
// in curses' numbering.
constexpr short kCursesColourOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void restore_started_terminal() {
  if (Terminal* terminal = g_started.load()) terminal->restore();
}

// The character a cell shows: one column wide, or '?' when the terminal's
// character set cannot show it in one column.
wchar_t shown_character(unsigned char byte, bool utf8) {
  if (byte == 0) return L' ';
  auto glyph = static_cast<wchar_t>(cp437_glyph(byte));
  if (glyph < 0x80) return glyph;
  if (!utf8 || wcwidth(glyph) != 1) return L'?';
  return glyph;
}

// Whether the terminal that TERM names can put its cursor on any cell
// (terminfo's cup); without it every row would run into the one line. An
// unknown TERM passes here, for newterm to refuse.
bool can_address_cursor() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return true;
  const char* cup = tigetstr("cup");
  bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
  del_curterm(cur_term);
  return addressable;
}

}  // namespace

Terminal::Terminal(const TextScreen& screen, int rows_needed) : screen_(screen), rows_needed_(rows_needed) {}

Terminal::~Terminal() {
  restore();
  if (curses_screen_) delscreen(curses_screen_);
}

std::string Terminal::start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return "This program needs a terminal on its standard input and output.";
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Before curses starts, so that curses does not put in handlers of its own.
  add_end_restore(restore_started_terminal);

  // Asked before curses takes the terminal, which it would leave with a
  // screenful of line feeds.
  if (!can_address_cursor()) {
    const char* term = std::getenv("TERM");
    return "This program needs a terminal that can move its cursor; TERM=" + std::string(term ? term : "") +
           " cannot.";
  }
  curses_screen_ = newterm(nullptr, stdout, stdin);
  if (!curses_screen_) return "This program cannot drive this terminal (check TERM).";
  active_ = true;
  g_started.store(this);
  if (!large_enough()) {
    std::string reason = "This program needs a terminal of at least 80 x " + std::to_string(rows_needed_) +
                         "; this one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
    restore();
    return reason;
  }
  was_started_ = true;
  cbreak();  // Ctrl-C still interrupts, and the handler restores the terminal
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(50);  // a lone Escape is dropped anyway; do not make the user wait for it
  if (has_colors()) start_color();
  return "";
}

bool Terminal::large_enough() const {
  return LINES >= rows_needed_ && COLS >= TextScreen::kColumns;
}

void Terminal::present() {
  if (!active_) return;
  werase(stdscr);
  if (large_enough()) {
    ScreenPosition cursor = screen_.cursor();
    // The top rows, or, with the cursor below what fits, the rows up to it.
    const int first_row = std::max(1, cursor.row - LINES + 1);
    draw_rows(first_row);
    curs_set(1);
    wmove(stdscr, cursor.row - first_row, cursor.column - 1);
  } else {
    draw_too_small();
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void Terminal::draw_rows(int first_row) {
  cchar_t line[TextScreen::kColumns];
  const int last_row = std::min(TextScreen::kRows, first_row + LINES - 1);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const ScreenCell& cell = screen_.cell(row, column);
      int foreground = cell.attribute & 15;
      int background = (cell.attribute >> 4) & 7;
      attr_t attributes = A_NORMAL;
      short pair = 0;
      if (has_colors()) {
        pair = static_cast<short>(colour_pair(foreground, background));
        if ((foreground & 8) && COLORS < 16) attributes |= A_BOLD;
      } else {
        if (background != 0) attributes |= A_REVERSE;
        if (foreground & 8) attributes |= A_BOLD;
      }
      wchar_t shown[2] = {shown_character(cell.byte, utf8_), L'\0'};
      setcchar(&line[column - 1], shown, attributes, pair, nullptr);
    }
    // Drawn as a whole row, which also fills the bottom right cell without scrolling.
    mvwadd_wchnstr(stdscr, row - first_row, 0, line, TextScreen::kColumns);
  }
}

void Terminal::draw_too_small() {
  curs_set(0);
  const std::string request = "Please make this window at least 80 x " + std::to_string(rows_needed_) + ".";
  mvwaddstr(stdscr, 0, 0, request.c_str());
}

int Terminal::colour_pair(int foreground, int background) {
  int index = background * 16 + foreground;
  if (pairs_[index] == 0) {
    if (next_pair_ >= COLOR_PAIRS) return 0;  // out of pairs: the terminal's default colours
    short curses_foreground = kCursesColourOfPc[foreground & 7];
    if ((foreground & 8) && COLORS >= 16) curses_foreground += 8;  // the bright version
    init_pair(next_pair_, curses_foreground, kCursesColourOfPc[background]);
    pairs_[index] = next_pair_++;
  }
  return pairs_[index];
}

Key Terminal::read_key() {
  if (!active_ || input_ended_) return Key::special(KeyKind::EndOfInput);
  for (;;) {
    present();
    wint_t typed = 0;
    errno = 0;
    int result = wget_wch(stdscr, &typed);
    if (result == ERR) {
      if (errno == EINTR) continue;
      input_ended_ = true;  // the terminal is gone or at end of file
      return Key::special(KeyKind::EndOfInput);
    }
    if (!large_enough()) continue;  // also swallows KEY_RESIZE; present() shows the request
    if (result == KEY_CODE_YES) {
      switch (typed) {
        case KEY_ENTER: return Key::special(KeyKind::Enter);
        case KEY_BACKSPACE: return Key::special(KeyKind::Backspace);
        case KEY_DC: return Key::special(KeyKind::Delete);
        case KEY_LEFT: return Key::special(KeyKind::Left);
        case KEY_RIGHT: return Key::special(KeyKind::Right);
        case KEY_HOME: return Key::special(KeyKind::Home);
        case KEY_END: return Key::special(KeyKind::End);
        default: continue;  // resize, function keys and the like
      }
    }
    if (typed == L'\n' || typed == L'\r') return Key::special(KeyKind::Enter);
    if (typed == 0x7F || typed == L'\b') return Key::special(KeyKind::Backspace);
    if (typed == L'\t') return Key::character('\t');
    if (typed < 0x20) continue;
    int byte = cp437_from_unicode(static_cast<char32_t>(typed));
    if (byte >= 0) return Key::character(static_cast<unsigned char>(byte));
  }
}

void Terminal::restore() {
  if (!active_) return;
  active_ = false;
  Terminal* self = this;
  g_started.compare_exchange_strong(self, nullptr);
  endwin();
}

void Terminal::restore_showing_screen() {
  restore();
  if (!was_started_) return;
  int last_row = TextScreen::kRows;
  while (last_row > 0 && screen_.text(last_row).find_first_not_of(std::string(" \0", 2)) ==
                             std::string::npos)
    --last_row;
  for (int row = 1; row <= last_row; ++row) {
    std::string bytes = screen_.text(row);
    bytes.erase(bytes.find_last_not_of(std::string(" \0", 2)) + 1);
    std::string line;
    for (char byte : bytes) {
      auto cell_byte = static_cast<unsigned char>(byte);
      if (utf8_)
        line += cp437_glyph_utf8(cell_byte);
      else
        line += static_cast<char>(shown_character(cell_byte, false));
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace tndm
