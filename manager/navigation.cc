/*
 * Moves the current record forward, back, to a typed record number, or to the first record that
 * holds a searched name. next_record and previous_record wrap around the ends of the file, and
 * go_to_target clamps a typed number to the last record. find_name pads the typed text to a stored
 * name's width and calls the alias file's find repeatedly, so it can pass over deleted matches.
 * The two search commands ask on the work row and read a name. A match becomes current with
 * `reload` set; otherwise a "not found" pause leaves the shown record current.
 */
#include "manager/navigation.h"

#include <algorithm>
#include <string>

#include "common/text.h"
#include "manager/manager_screen.h"
#include "platform/line_entry.h"

namespace tndm {
namespace {

// A typed number above this leaves the current record as it is.
constexpr double kHighestGoTo = 32700;

// Waits for Enter after a search that found nothing, then blanks rows 19
// and 20 again; the record shown before stays current.
CommandEnd not_found_pause(ManagerState& state, const std::string& key, long remembered) {
  TextScreen& screen = state.screen;
  screen.write_line(key + " not found");
  if (!read_entry(screen, state.keyboard, "<Enter> to Continue...", true)) return CommandEnd::input_ended;
  // Set back to the record that was current when the search began.
  state.current_record = remembered;
  set_colour(screen, kCommandColour);
  screen.move_to(kWorkRow + 1, 1);
  screen.write_line(blanks(65));
  screen.write(blanks(65));
  return CommandEnd::done;
}

CommandEnd search(ManagerState& state, NameField field) {
  TextScreen& screen = state.screen;
  set_colour(screen, kValueColour);
  if (field == NameField::first) {
    write_at(screen, kWorkRow, 3, "First Account name to search for: ");
    screen.move_to(kWorkRow, 39);  // two columns right of the question
  } else {
    write_at(screen, kWorkRow, 2, "Tandemidentity name to search for: ");  // read right behind it
  }
  std::optional<std::string> text = read_name(state);
  if (!text) return CommandEnd::input_ended;

  // Setting `reload` makes the loop read the found record afresh instead of writing the old one
  // back in this pass.
  if (std::optional<long> found = find_name(state, field, *text)) {
    state.current_record = *found;
    state.reload = true;
    return CommandEnd::done;
  }
  // The key is shown padded, as the stored field would hold it, followed by " not found".
  return not_found_pause(state, pad_right(*text, kNameLength), state.current_record);
}

}  // namespace

std::optional<long> find_name(ManagerState& state, NameField field, std::string_view name, DeletedPairs deleted) {
  // Stored names are blank-padded to kNameLength, so the typed text is padded the same way and
  // whole fields are compared: "ANN" matches only a field holding ANN and trailing blanks.
  const std::string key = pad_right(name, kNameLength);
  const FieldPlace place = field == NameField::first ? alias_field::first_name : alias_field::second_name;
  // The head records are searched like any other; names are compared in the
  // read-ahead, so the search copies no record.
  for (long from = 1; from <= state.alias.record_count();) {
    // find gives the first record from `from` to the last whose field equals the key, or 0 when
    // none does, which ends the search.
    long n = state.alias.find(from, state.alias.record_count(), {{place, key}});
    if (n == 0) break;
    // A first name of all blanks marks a deleted pair; with passed_over the search goes on from
    // the record after it, so only a live pair is returned.
    if (deleted == DeletedPairs::passed_over && state.alias.found_record().first_name == blanks(kNameLength)) {
      from = n + 1;
      continue;
    }
    return n;
  }
  return std::nullopt;
}

void next_record(ManagerState& state) {
  // An empty file has no record to move to, so the current one stays.
  if (state.alias.record_count() < 1) return;
  // Past the last record it wraps: with 10 records, from 10 it goes to 1.
  if (++state.current_record > state.alias.record_count()) state.current_record = 1;
  read_current(state);
}

void previous_record(ManagerState& state) {
  if (state.alias.record_count() < 1) return;
  // Before record 1 it wraps to the last: with 10 records, from 1 it goes to 10.
  if (--state.current_record < 1) state.current_record = state.alias.record_count();
  read_current(state);
}

std::optional<long> go_to_target(std::string_view entry, long record_count) {
  double value = number_value(entry);
  // The negated comparison also refuses a NaN, which fails every comparison; 0 is refused
  // outright.
  if (value == 0 || !(value <= kHighestGoTo)) return std::nullopt;
  // Halves round to even: 2.5 gives 2 and 3.5 gives 4, while 0.4 rounds to 0 and is refused on the
  // next line, as is any negative value.
  double rounded = round_half_even(value);
  if (rounded < 1 || record_count < 1) return std::nullopt;
  // A number past the end goes to the last record: 50 with 12 records gives 12.
  return std::min(static_cast<long>(rounded), record_count);
}

void go_to_record(ManagerState& state, std::string_view entry) {
  std::optional<long> target = go_to_target(entry, state.alias.record_count());
  if (!target) return;
  state.current_record = *target;
  read_current(state);
}

CommandEnd search_first_name(ManagerState& state) { return search(state, NameField::first); }

CommandEnd search_second_name(ManagerState& state) { return search(state, NameField::second); }

}  // namespace tndm
