/*
 * Draws the manager's fixed frame and the current record's values, and reads the entries typed on
 * the work rows. draw_frame writes its rows one after another from row 1, so its order of lists
 * fixes where each row stands. read_name wraps read_answer in a loop until an entry fits a stored
 * name. While it loops, it blanks the refused echo and keeps a message on row 20, and it clears
 * that message once it accepts an entry.
 */
#include "manager/screen/manager_screen.h"

#include "common/runtime/text.h"
#include "platform/screen/line_entry.h"

namespace tndm {
namespace {

constexpr std::string_view kTitle = "                 Tandemidentity System Manager -  1/3/93  ";
// Ours to choose, up to 59 characters; it says what the file holds.
constexpr std::string_view kSubtitle = "            Pairs of first and second board accounts";

// One label for each of rows 5 to 10; the empty last one leaves row 10 blank.
constexpr std::string_view kLabels[] = {
    "              Record:", "       First Account: ", "      Tandemidentity: ",
    "           Lock Flag: ", "          Allow Flag: ", "",
};

// Rows 11 to 16, after the labels.
constexpr std::string_view kMenu[] = {
    "           (A)llow Toggle             (P)ack File",
    "           (D)elete User              (Q)uit",
    "           (E)dit Record              (S)earch 1st Account Name",
    "           (F)ind 2nd Account Name    <Enter> for Next User",
    "           (L)ock Toggle              (##) Goto Number ##",
    "           (N)ew User Add             (-) Go back 1 record",
};

// Written from column 3 of row 18; the field after it is blanked from column 23 for 27 columns,
// and the entry starts at column 25.
constexpr std::string_view kCommandLine = "           Command:                                    ";
constexpr int kCommandFieldColumn = 23;
constexpr int kCommandFieldWidth = 27;
constexpr int kCommandEntryColumn = 25;

// The row of the message read_name shows; free while names are typed.
constexpr int kMessageRow = 20;

// Blanks over what an entry echoed, from where it started to the end of the
// row; after a "Redo from start" the rows below it too, up to the row the
// accepted line stood on.
void blank_echo(TextScreen& screen, ScreenPosition start, int last_row) {
  set_colour(screen, kCommandColour);
  // Blanks from start.column through column kColumns - 1 of the first row.
  write_at(screen, start.row, start.column, blanks(TextScreen::kColumns - start.column));
  // When last_row is the start row, no further row is blanked.
  for (int row = start.row + 1; row <= last_row; ++row) write_at(screen, row, 1, blanks(TextScreen::kColumns - 1));
}

}  // namespace

void write_at(TextScreen& screen, int row, int column, std::string_view text) {
  screen.move_to(row, column);
  screen.write(text);
}

void draw_frame(TextScreen& screen) {
  // The writes that follow fill rows 1 to 4 with the titles, rows 5 to 10 with the labels and rows
  // 11 to 16 with the menu, leaving the cursor at (17, 1).
  screen.clear();
  set_colour(screen, kTitleColour);
  screen.write_line(" ");
  screen.write_line(kTitle);
  screen.write_line(kSubtitle);
  screen.write_line(" ");
  set_colour(screen, kLabelColour);
  for (std::string_view label : kLabels) screen.write_line(label);
  set_colour(screen, kMenuColour);
  for (std::string_view line : kMenu) screen.write_line(line);
}

void clear_work_rows(TextScreen& screen) {
  set_colour(screen, kCommandColour);
  screen.move_to(kWorkRow, 1);
  // These three lines blank rows 18, 19 and 20 in turn.
  screen.write_line(blanks(70));
  screen.write_line(blanks(70));
  screen.write_line(blanks(60));
}

void show_current(const ScreenState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kValueColour);
  // The trailing blanks cover the digits of a longer number shown before, as when moving from
  // record 1000 to 999.
  write_at(screen, 5, kValueColumn, number_as_written(state.current_record) + "   ");
  write_at(screen, 6, kValueColumn, state.current.first_name);
  write_at(screen, 7, kValueColumn, state.current.second_name);
  write_at(screen, 8, kValueColumn, std::string(1, state.current.lock_flag));
  write_at(screen, 9, kValueColumn, std::string(1, state.current.allow_flag));
}

std::optional<std::string> read_command(ScreenState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kCommandColour);
  write_at(screen, kWorkRow, 3, kCommandLine);
  set_colour(screen, kValueColour);
  // Blanking the field first clears the previous command's text before the new entry is read.
  write_at(screen, kWorkRow, kCommandFieldColumn, blanks(kCommandFieldWidth));
  screen.move_to(kWorkRow, kCommandEntryColumn);
  return read_answer(state);
}

std::optional<std::string> read_answer(ScreenState& state) {
  return read_entry(state.screen, state.keyboard, "", false);
}

std::optional<std::string> read_name(ScreenState& state) {
  TextScreen& screen = state.screen;
  // Kept so that a refused entry is asked for again at the same place.
  const ScreenPosition start = screen.cursor();
  bool message_shown = false;
  for (;;) {
    std::optional<std::string> entry = read_answer(state);
    if (!entry) return std::nullopt;
    // The entry ends with the cursor at column 1 of the row below the
    // accepted line.
    const ScreenPosition after = screen.cursor();
    // Exactly kNameLength characters is still accepted; one more is refused.
    if (entry->size() <= static_cast<size_t>(kNameLength)) {
      if (message_shown) {
        set_colour(screen, kCommandColour);
        write_at(screen, kMessageRow, kNameMessageColumn, blanks(static_cast<long>(kNameTooLongText.size())));
        // After the message is cleared the cursor goes back below the accepted line, where the
        // caller expects it.
        screen.move_to(after.row, after.column);
        set_colour(screen, kValueColour);
      }
      return upper_case(*entry);
    }
    // after.row - 1 is the row of the accepted line, so every row the refused entry and any redo
    // reached is blanked.
    blank_echo(screen, start, after.row - 1);
    set_colour(screen, kDeleteColour);
    write_at(screen, kMessageRow, kNameMessageColumn, kNameTooLongText);
    message_shown = true;
    set_colour(screen, kValueColour);
    // The value colour and the starting position are restored, so the next read echoes where the
    // first did.
    screen.move_to(start.row, start.column);
  }
}

}  // namespace tndm
