// The 23-line configuration file that all three programs read once at start.
// Each item is one whole line, kept exactly (blanks and letter case); item 23
// is a 16-bit number. Its meaning comes from its line number only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/runtime/file_access.h"

namespace tndm {

struct Configuration {
  std::string first_pcboard_sys;    // 1
  std::string reserved_2;           // 2
  std::string second_pcboard_sys;   // 3
  std::string second_users_file;    // 4
  std::string second_pwrd_file;     // 5
  std::string callers_log;          // 6
  std::string not_found_flag_file;  // 7
  std::string not_found_display;    // 8
  std::string new_user_flag_file;   // 9
  std::string new_user_display;     // 10
  std::string launch_command;       // 11
  std::string alias_file;           // 12
  std::string lock_policy;          // 13
  std::string locked_display;       // 14
  std::string allow_policy;         // 15
  std::string not_allowed_display;  // 16
  std::string first_call_flag_file; // 17
  std::string reserved_18;          // 18
  std::string reserved_19;          // 19
  std::string log_mode;             // 20
  std::string port_setting;         // 21
  std::string second_board_name;    // 22
  int reserved_23 = 0;              // 23

  // Items 1 to 22, the text lines, in their order in the file.
  std::array<std::string*, 22> text_items();
  std::array<const std::string*, 22> text_items() const;
};

// A display or flag file item is configured when it is longer than 2 characters.
inline bool is_configured(std::string_view item) { return item.size() > 2; }

inline constexpr const char* kSuiteConfigurationName = "tndM.CFG";

// Opens `path` on `channel` as shared text input with `access`, reads items 1
// to 22 as lines and item 23 as a number item, and closes the channel.
// On failure throws RunError (53 missing file, 62 fewer than 23 items, 6 an
// item 23 outside 16 bits) and leaves the channel as it was at the failure:
// still open when the failure came after the open.
Configuration read_configuration(std::string_view path, int channel, Access access);

// The same, filling `into` item by item: on failure the items read before it
// keep their values and the rest stay as they were. The recorder's error path
// still needs the CALLERS log's path when a later line is missing.
void read_configuration_into(Configuration& into, std::string_view path, int channel, Access access);

}  // namespace tndm
