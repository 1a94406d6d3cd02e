/*
 * Carries out the D, E and N commands. Each writes its questions in the value colour on the work
 * rows and reads the answers, and returns input_ended as soon as a read yields nothing. D marks
 * the current pair deleted, E only stores pending names and sets `changed` for the loop to write
 * back, and N hands the finished pair to add_new_pair and shows any refusal. Each blanks, in the
 * command colour, the rows it used.
 */
#include "manager/screen/record_commands.h"

#include <string_view>

#include "common/runtime/text.h"
#include "manager/model/pair_changes.h"
#include "manager/screen/manager_screen.h"
#include "platform/screen/line_entry.h"

namespace tndm {
namespace {

// A flag entry, upper-cased: "Y" or "N" as typed; Enter alone or anything
// else gives `otherwise`.
char flag_entry(const std::string& entry, char otherwise) {
  std::string flag = upper_case(entry);
  // Example: "y" becomes "Y" and is returned; "yes", "x" or "" all give `otherwise`.
  return flag == "Y" || flag == "N" ? flag[0] : otherwise;
}

}  // namespace

CommandEnd delete_pair(ScreenState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kDeleteColour);
  write_at(screen, kWorkRow, 2, " Are sure you wish to Delete this record (Enter=No)? ");
  set_colour(screen, kValueColour);
  screen.move_to(kWorkRow, 55);
  // Enter alone gives an empty answer, and the empty check below keeps it from counting as yes,
  // because find of an empty string returns 0.
  std::optional<std::string> answer = read_answer(state);
  if (!answer) return CommandEnd::input_ended;
  // Not upper-cased: yes is exactly "Y", "y" or "Yy".
  if (!answer->empty() && std::string_view("Yy").find(*answer) != std::string_view::npos) mark_deleted(state);
  set_colour(screen, kCommandColour);
  // Seventy blanks from column 2 cover both the question and the answer typed after it at column
  // 55.
  write_at(screen, kWorkRow, 2, blanks(70));
  return CommandEnd::done;
}

CommandEnd edit_pair(ScreenState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kValueColour);
  write_at(screen, kWorkRow, 2, "Enter 1st Acct Name (Enter=No Change): ");
  screen.move_to(kWorkRow, 41);
  std::optional<std::string> first = read_name(state);
  if (!first) return CommandEnd::input_ended;
  write_at(screen, kWorkRow + 1, 2, "Enter 2nd Acct Name (Enter=No Change): ");
  screen.move_to(kWorkRow + 1, 41);
  std::optional<std::string> second = read_name(state);
  if (!second) return CommandEnd::input_ended;

  // Both names are stored even when empty. `changed` is set only when at least one was typed, so
  // Enter twice leaves nothing to write back.
  state.pending_first_name = *first;
  state.pending_second_name = *second;
  if (!first->empty() || !second->empty()) state.changed = true;
  // The two write_line calls from row 18, column 1 blank rows 18 and 19, where the two questions
  // stood.
  screen.move_to(kWorkRow, 1);
  set_colour(screen, kCommandColour);
  screen.write_line(blanks(70));
  screen.write_line(blanks(70));
  return CommandEnd::done;
}

CommandEnd add_pair(ScreenState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kValueColour);
  write_at(screen, kWorkRow, 2, " Enter First Account Name: ");
  screen.move_to(kWorkRow, 29);
  std::optional<std::string> first = read_name(state);
  if (!first) return CommandEnd::input_ended;
  // Enter alone here ends N before the second question is shown, with nothing written.
  if (first->empty()) return CommandEnd::done;

  write_at(screen, kWorkRow + 1, 2, "Enter Tandemidentity Name: ");
  screen.move_to(kWorkRow + 1, 29);
  std::optional<std::string> second = read_name(state);
  if (!second) return CommandEnd::input_ended;
  if (second->empty()) return CommandEnd::done;

  write_at(screen, kWorkRow + 2, 5, "Lock Flag (Y/N): ");
  screen.move_to(kWorkRow + 2, 22);
  std::optional<std::string> lock = read_answer(state);
  if (!lock) return CommandEnd::input_ended;

  // Asked where the lock entry left the cursor: (21, 1).
  screen.write("Allow Flag (Y or N):");
  std::optional<std::string> allow = read_answer(state);
  if (!allow) return CommandEnd::input_ended;

  // An entry other than Y or N makes the lock flag 'N' and the allow flag 'Y'. An empty refusal
  // means the pair was written.
  NewPair added = add_new_pair(state, AliasRecord{*first, *second, flag_entry(*lock, 'N'), flag_entry(*allow, 'Y')});
  if (added.refusal.empty()) return CommandEnd::done;
  set_colour(screen, kCommandColour);
  // Both rows are blanked to one column short of the full width, and the message is cut to that
  // same width, so it cannot wrap onto the next row.
  write_at(screen, kWorkRow + 1, 1, blanks(TextScreen::kColumns - 1));
  write_at(screen, kWorkRow + 2, 1, blanks(TextScreen::kColumns - 1));
  set_colour(screen, kValueColour);
  screen.move_to(kWorkRow + 1, 1);
  screen.write_line(("Not added: " + added.refusal).substr(0, TextScreen::kColumns - 1));
  if (!read_entry(screen, state.keyboard, "<Enter> to Continue...", true)) return CommandEnd::input_ended;
  set_colour(screen, kCommandColour);
  write_at(screen, kWorkRow + 1, 1, blanks(TextScreen::kColumns - 1));
  write_at(screen, kWorkRow + 2, 1, blanks(TextScreen::kColumns - 1));
  return CommandEnd::done;
}

}  // namespace tndm
