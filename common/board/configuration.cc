#include "common/board/configuration.h"

#include <array>

namespace tndm {

// The order of this table is the order of the lines in the file; moving an entry makes every later
// item take the wrong line.
std::array<std::string*, 22> Configuration::text_items() {
  return {&first_pcboard_sys,   &reserved_2,           &second_pcboard_sys, &second_users_file,  &second_pwrd_file,
          &callers_log,         &not_found_flag_file,  &not_found_display,  &new_user_flag_file, &new_user_display,
          &launch_command,      &alias_file,           &lock_policy,        &locked_display,     &allow_policy,
          &not_allowed_display, &first_call_flag_file, &reserved_18,        &reserved_19,        &log_mode,
          &port_setting,        &second_board_name};
}

std::array<const std::string*, 22> Configuration::text_items() const {
  // Reuses the single table through const_cast, so the two overloads cannot drift apart; only
  // reads are done through the pointers it returns.
  std::array<std::string*, 22> items = const_cast<Configuration*>(this)->text_items();
  std::array<const std::string*, 22> read_only;
  for (size_t i = 0; i < items.size(); ++i) read_only[i] = items[i];
  return read_only;
}

Configuration read_configuration(std::string_view path, int channel, Access access) {
  Configuration c;
  read_configuration_into(c, path, channel, access);
  return c;
}

void read_configuration_into(Configuration& c, std::string_view path, int channel, Access access) {
  open_file(path, channel, FileKind::text_input, access, Sharing::shared);
  // Items are filled one at a time, so a missing line leaves the earlier items set and the later
  // ones untouched.
  for (std::string* item : c.text_items()) *item = read_line(channel);
  c.reserved_23 = read_number_item(channel);
  // Reached only when every read has succeeded, so a failed read leaves the channel open.
  close_file(channel);
}

}  // namespace tndm
