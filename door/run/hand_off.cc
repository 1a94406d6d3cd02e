/*
 * Carries the caller from the first board to the second. load_first_door_info loads the first
 * PCBOARD.SYS into state.door_info and copies the caller's fields out of it.
 * build_second_door_info then rewrites that same image in place, so it must run after the load,
 * and every untouched byte keeps the first board's value. write_hand_off_files writes the launch
 * batch and stores the image as the second board's PCBOARD.SYS. Each step sets its own error
 * location while it works.
 */
#include "door/run/hand_off.h"

#include <array>
#include <utility>

#include "common/runtime/error_location.h"
#include "common/runtime/file_access.h"
#include "common/runtime/text.h"
#include "door/run/status_log.h"

namespace tndm {

void load_first_door_info(RunState& state) {
  ErrorLocation region(state.location, location::first_door_info);
  trace(state, "   Opening First PCBOARD.SYS as: " + state.config.first_pcboard_sys);
  state.door_info = load_door_info(state.config.first_pcboard_sys, kWorkChannel);
  const DoorInfo& info = state.door_info;
  // Record 1 on the first board is taken as the sysop's, so find_user later gives him record 1 on
  // the second board too.
  state.sysop_call = info.integer(door_field::record_number) == 1;
  state.error_corrected = info.text(door_field::error_corrected);
  state.port_speed = info.text(door_field::port_speed);
  state.connect_speed = info.text(door_field::connect_speed);
  state.com_port = info.text(door_field::com_port);
  state.logon_time = info.text(door_field::logon_time);
  // Padded to the field's width so later comparisons see the full fixed-width name.
  state.caller_name = pad_right(info.text(door_field::full_name), door_field::full_name.width);
}

std::string speed_code(std::string_view port_speed) {
  static constexpr std::array<std::pair<const char*, const char*>, 8> kCodes{{
      {"300  ", "0"},
      {"1200 ", "2"},
      {"2400 ", "3"},
      {"4800 ", "4"},
      {"9600 ", "5"},
      {"19200", "6"},
      {"38400", "7"},
      {"57600", "8"},
  }};
  // Matches the whole text exactly, so "2400 " gives "3", while "2400" or "14400" match no row and
  // give "".
  for (const auto& [speed, code] : kCodes) {
    if (port_speed == speed) return code;
  }
  return "";
}

std::string remote_launch_options(std::string_view port_speed, std::string_view error_corrected) {
  std::string options = " /C:" + speed_code(port_speed);
  // Port "9600 " on an error-corrected line gives " /C:5 /ERR".
  if (error_corrected == "-1") options += " /ERR";
  return options;
}

std::string given_name_of(std::string_view name) {
  long blank = find_text(name, " ", 1);
  // find_text counts from 1 and gives 0 when there is no blank; for "JOHN SMITH" blank is 5, so
  // the first four characters "JOHN" are kept.
  std::string_view first_word = blank == 0 ? name : name.substr(0, blank - 1);
  return pad_right(first_word, door_field::given_name.width);
}

void build_second_door_info(DoorInfo& info, std::string_view account_name, int16_t record_number,
                            int16_t download_limit) {
  info.set_text(door_field::full_name, account_name);
  info.set_text(door_field::given_name, given_name_of(account_name));
  info.set_integer(door_field::record_number, record_number);
  info.set_integer(door_field::download_limit, download_limit);
  info.set_text(door_field::conference, "0");
  // Only an image longer than 144 bytes holds this word.
  if (static_cast<long>(info.image.size()) > 144) info.set_integer(door_field::conference_word, 0);
}

void build_second_door_info(RunState& state) {
  ErrorLocation region(state.location, location::users_and_door_info);
  if (state.new_user) {
    build_second_door_info(state.door_info, state.caller_name, 0, 0);
  } else {
    build_second_door_info(state.door_info, state.second_account_name,
                           static_cast<int16_t>(state.second_record_number),
                           static_cast<int16_t>(state.download_limit));
  }
}

void write_hand_off_files(RunState& state) {
  ErrorLocation region(state.location, location::log_and_hand_off);
  // The batch is closed before the store reuses the working channel.
  open_file(kLaunchBatchName, kWorkChannel, FileKind::text_output, Access::unspecified, Sharing::shared);
  write_line(kWorkChannel, state.config.launch_command + state.launch_options);
  close_file(kWorkChannel);
  store_door_info(state.config.second_pcboard_sys, kWorkChannel, state.door_info);
}

}  // namespace tndm
