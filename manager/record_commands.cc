/*
 * Changes the alias file one pair at a time. The flag setters, mark_deleted and edit_pair change
 * only the current fields or the pending names, and each sets `changed` only when something was
 * really changed, so that the loop writes the record back. add_pair asks for two names and two
 * flags and hands the pair to add_new_pair. add_new_pair refuses leading blanks first. Then, under
 * the append lock, it rebuilds the taken names from the file as it now stands and appends only
 * when nothing clashes. delete_pair asks for confirmation before marking the pair deleted.
 */
#include "manager/record_commands.h"

#include <string_view>

#include "common/text.h"
#include "manager/manager_screen.h"
#include "manager/name_text.h"
#include "manager/taken_names.h"
#include "platform/line_entry.h"

namespace tndm {
namespace {

// The flag bytes as the file stores them.
char flag_char(bool yes) { return yes ? 'Y' : 'N'; }

void set_flag(ManagerState& state, char& flag, bool yes) {
  // A flag that already holds the value leaves `changed` as it was, so setting a flag to its own
  // value writes nothing.
  if (flag == flag_char(yes)) return;
  flag = flag_char(yes);
  state.changed = true;
}

// A flag entry, upper-cased: "Y" or "N" as typed; Enter alone or anything
// else gives `otherwise`.
char flag_entry(const std::string& entry, char otherwise) {
  // For example "y" gives 'Y', while "" or "yes" gives `otherwise`.
  std::string flag = upper_case(entry);
  return flag == "Y" || flag == "N" ? flag[0] : otherwise;
}

}  // namespace

void set_allow(ManagerState& state, bool allowed) { set_flag(state, state.current.allow_flag, allowed); }

void set_lock(ManagerState& state, bool locked) { set_flag(state, state.current.lock_flag, locked); }

// A toggle always changes the flag: "N" to "Y", anything else to "N".
void toggle_allow(ManagerState& state) { set_allow(state, state.current.allow_flag == 'N'); }

void toggle_lock(ManagerState& state) { set_lock(state, state.current.lock_flag == 'N'); }

void mark_deleted(ManagerState& state) {
  // All blanks in the first name is the deleted mark; it reaches the file when the loop writes the
  // record.
  state.pending_first_name = blanks(kNameLength);
  state.changed = true;
}

// Appends without the leading-blank and clash checks of add_new_pair.
long append_pair(ManagerState& state, const AliasRecord& pair) { return state.alias.append_record(pair.to_bytes()); }

NewPair add_new_pair(ManagerState& state, const AliasRecord& pair) {
  // The first name is checked before the second, and the first refusal found is returned with the
  // name shown.
  for (const auto& [field, name] : {std::pair{"first_name ", &pair.first_name}, {"second_name ", &pair.second_name}})
    if (std::string refusal = leading_blank_refusal(*name); !refusal.empty())
      return {0, field + shown_name(*name) + " " + refusal};
  const std::string bytes = pair.to_bytes();
  // The lock is held from the reading of the names to the append, so no other program's pair can
  // slip in between the check and the write.
  AppendLock lock(state.alias.channel());
  // Drops data read ahead before the lock, so the check sees pairs that other programs appended
  // meanwhile.
  forget_read_ahead(state.alias.channel());
  // Counts the records from the file on disk rather than from record_count, so records appended
  // since start-up are checked too.
  const TakenNames taken(state.alias, state.alias.count_on_disk());
  if (std::string clash = taken.clash(pair); !clash.empty()) return {0, clash};
  // The append is given the same lock, so it happens within the same locked span as the check.
  return {state.alias.append_record(bytes, lock), ""};
}

CommandEnd delete_pair(ManagerState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kDeleteColour);
  write_at(screen, kWorkRow, 2, " Are sure you wish to Delete this record (Enter=No)? ");
  set_colour(screen, kValueColour);
  screen.move_to(kWorkRow, 55);
  std::optional<std::string> answer = read_answer(state);
  if (!answer) return CommandEnd::input_ended;
  // Not upper-cased: yes is exactly "Y", "y" or "Yy".
  if (!answer->empty() && std::string_view("Yy").find(*answer) != std::string_view::npos) mark_deleted(state);
  set_colour(screen, kCommandColour);
  write_at(screen, kWorkRow, 2, blanks(70));
  return CommandEnd::done;
}

CommandEnd edit_pair(ManagerState& state) {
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

  state.pending_first_name = *first;
  state.pending_second_name = *second;
  // Enter alone at both questions sets nothing changed, so the loop writes nothing back.
  if (!first->empty() || !second->empty()) state.changed = true;
  screen.move_to(kWorkRow, 1);
  set_colour(screen, kCommandColour);
  // These two lines blank rows 18 and 19, where the questions stood.
  screen.write_line(blanks(70));
  screen.write_line(blanks(70));
  return CommandEnd::done;
}

CommandEnd add_pair(ManagerState& state) {
  TextScreen& screen = state.screen;
  set_colour(screen, kValueColour);
  write_at(screen, kWorkRow, 2, " Enter First Account Name: ");
  screen.move_to(kWorkRow, 29);
  std::optional<std::string> first = read_name(state);
  if (!first) return CommandEnd::input_ended;
  // Enter alone at the first name ends the command with nothing written and no second question.
  if (first->empty()) return CommandEnd::done;

  write_at(screen, kWorkRow + 1, 2, "Enter Tandemidentity Name: ");
  screen.move_to(kWorkRow + 1, 29);
  std::optional<std::string> second = read_name(state);
  if (!second) return CommandEnd::input_ended;
  if (second->empty()) return CommandEnd::done;

  write_at(screen, kWorkRow + 2, 5, "Lock Flag (Y/N): ");
  screen.move_to(kWorkRow + 2, 22);
  // The flag answers are read without upper-casing; flag_entry upper-cases them.
  std::optional<std::string> lock = read_answer(state);
  if (!lock) return CommandEnd::input_ended;

  // Asked where the lock entry left the cursor: (21, 1).
  screen.write("Allow Flag (Y or N):");
  std::optional<std::string> allow = read_answer(state);
  if (!allow) return CommandEnd::input_ended;

  // An answer other than Y or N gives lock "N" and allow "Y".
  NewPair added = add_new_pair(state, AliasRecord{*first, *second, flag_entry(*lock, 'N'), flag_entry(*allow, 'Y')});
  // On success the record shown stays current; no reload is asked for.
  if (added.refusal.empty()) return CommandEnd::done;
  set_colour(screen, kCommandColour);
  // Rows 19 and 20 are blanked before the refusal is written there.
  write_at(screen, kWorkRow + 1, 1, blanks(TextScreen::kColumns - 1));
  write_at(screen, kWorkRow + 2, 1, blanks(TextScreen::kColumns - 1));
  set_colour(screen, kValueColour);
  screen.move_to(kWorkRow + 1, 1);
  // The text is cut to kColumns - 1 characters so it stays on one row.
  screen.write_line(("Not added: " + added.refusal).substr(0, TextScreen::kColumns - 1));
  if (!read_entry(screen, state.keyboard, "<Enter> to Continue...", true)) return CommandEnd::input_ended;
  set_colour(screen, kCommandColour);
  write_at(screen, kWorkRow + 1, 1, blanks(TextScreen::kColumns - 1));
  write_at(screen, kWorkRow + 2, 1, blanks(TextScreen::kColumns - 1));
  return CommandEnd::done;
}

}  // namespace tndm
