/*
 * Reads a configuration text file on a channel into a Configuration: 22 lines in fixed order into
 * string members, then one number item, then the channel is closed. read_configuration fills a
 * fresh object through read_configuration_into.
 */
#include "common/configuration.h"

#include <array>

namespace tndm {

Configuration read_configuration(std::string_view path, int channel, Access access) {
  Configuration c;
  read_configuration_into(c, path, channel, access);
  return c;
}

void read_configuration_into(Configuration& c, std::string_view path, int channel, Access access) {
  open_file(path, channel, FileKind::text_input, access, Sharing::shared);
  // The pointer order is the line order of the file, so moving one entry shifts every later member
  // onto the wrong line.
  std::array<std::string*, 22> items = {
      &c.first_pcboard_sys,   &c.reserved_2,          &c.second_pcboard_sys, &c.second_users_file,
      &c.second_pwrd_file,    &c.callers_log,         &c.not_found_flag_file, &c.not_found_display,
      &c.new_user_flag_file,  &c.new_user_display,    &c.launch_command,     &c.alias_file,
      &c.lock_policy,         &c.locked_display,      &c.allow_policy,       &c.not_allowed_display,
      &c.first_call_flag_file, &c.reserved_18,        &c.reserved_19,        &c.log_mode,
      &c.port_setting,        &c.second_board_name};
  for (std::string* item : items) *item = read_line(channel);
  c.reserved_23 = read_number_item(channel);
  close_file(channel);
}

}  // namespace tndm
