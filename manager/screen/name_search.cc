#include "manager/screen/name_search.h"

#include <optional>
#include <string>

#include "common/runtime/text.h"
#include "manager/model/navigation.h"
#include "manager/screen/manager_screen.h"
#include "platform/screen/line_entry.h"

namespace tndm {
namespace {

// Waits for Enter after a search that found nothing, then blanks rows 19
// and 20 again; the record shown before stays current.
CommandEnd not_found_pause(ScreenState& state, const std::string& key, long remembered) {
  TextScreen& screen = state.screen;
  screen.write_line(key + " not found");
  if (!read_entry(screen, state.keyboard, "<Enter> to Continue...", true)) return CommandEnd::input_ended;
  state.current_record = remembered;
  set_colour(screen, kCommandColour);
  screen.move_to(kWorkRow + 1, 1);
  screen.write_line(blanks(65));
  screen.write(blanks(65));
  return CommandEnd::done;
}

CommandEnd search(ScreenState& state, NameField field) {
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

  if (std::optional<long> found = find_name(state, field, *text)) {
    state.current_record = *found;
    state.reload = true;
    return CommandEnd::done;
  }
  return not_found_pause(state, pad_right(*text, kNameLength), state.current_record);
}

}  // namespace

CommandEnd search_first_name(ScreenState& state) { return search(state, NameField::first); }

CommandEnd search_second_name(ScreenState& state) { return search(state, NameField::second); }

}  // namespace tndm
