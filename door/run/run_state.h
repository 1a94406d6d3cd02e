// The state of one door run, alive from start to exit, and the error
// locations that the stages and routines set before they work.
#pragma once

#include <string>

#include "common/board/configuration.h"
#include "common/board/door_info.h"
#include "platform/line/caller_line.h"
#include "platform/line/serial_port_choice.h"

namespace tndm {

// Channels: the CALLERS log stays open on its own for the whole run; every
// other file is opened on the working channel and closed in the step that
// needs it; display files have a channel of their own.
inline constexpr int kWorkChannel = 1;
inline constexpr int kLogChannel = 2;
inline constexpr int kDisplayChannel = 3;

// Error locations: the stage numbers of the driver, and these regions of the
// routines the stages call (common/runtime/error_location.h sets them). Where two
// routines share a number, its name says both.
namespace location {
inline constexpr long configuration_and_alias = 11;  // the configuration read, the alias lookup
inline constexpr long log_and_hand_off = 16;         // opening the CALLERS log, the option flags, the hand-off
inline constexpr long first_door_info = 41;
inline constexpr long users_and_door_info = 121;     // the USERS search, building the second door information
inline constexpr long user_update_and_levels = 126;  // the first-call reset, the PWRD lookup
inline constexpr long not_found_and_line = 300;      // the not-found ending, the line's set-up up to its open
inline constexpr long not_allowed_display = 350;
inline constexpr long not_allowed_status = 360;
inline constexpr long new_user_and_date = 400;       // the new-user stage, the date of the first-call reset
inline constexpr long loading_and_locked_out = 5;    // the loading message, the speed code, the locked-out stage
inline constexpr long log_and_port_address = 500;    // the log writer and exit routine, parsing the port's base address
}  // namespace location

inline constexpr const char* kLineEnd = "\r\n";  // ends every line sent to the caller

struct RunState {
  // `serial_port`, when the line is a serial port, takes the port the door
  // information chooses before the line opens.
  explicit RunState(CallerLine& caller_line, SerialPortChoice* serial_port = nullptr)
      : line(caller_line), serial_port(serial_port) {}

  CallerLine& line;
  SerialPortChoice* serial_port;
  Configuration config;

  // Where the run is, for the error report; set through ErrorLocation.
  long location = 0;
  bool reading_configuration = false;

  // Fixed once the CALLERS log is open.
  bool trace_mode = false;
  bool logging = false;
  bool no_alias_file = false;
  bool lock_check = false;
  bool allow_check = false;
  bool shows_not_found = false;
  bool shows_new_user = false;
  bool shows_locked = false;
  bool shows_not_allowed = false;
  bool makes_first_call_flag = false;

  // The caller, from the first board's PCBOARD.SYS.
  DoorInfo door_info;
  std::string caller_name;  // 25 characters
  bool sysop_call = false;
  std::string error_corrected, port_speed, connect_speed, com_port, logon_time;
  bool local_mode = false;

  // The policy's outcome.
  bool alias_found = false;
  std::string second_account_name;  // 25 characters
  bool locked = false;
  bool allowed = false;
  bool new_user = false;
  bool user_not_found = false;

  // The caller's line; link_name names a link other than the serial port of
  // the door information (the TNDM_CALLER value), "" for that port.
  std::string link_name;
  std::string link_kind;  // shown for the port in status 10 when port_setting is empty
  bool serial_set_up = false;
  int port_value = 0;
  std::string launch_options;

  // The second board's account.
  long second_record_number = 0;
  int caller_level = 0;
  int download_limit = 0;

  // The next CALLERS log line; end_after_log marks it as the run's last, set
  // by an ending stage or the error handler: the driver then ends the run.
  int status_code = 0;
  std::string log_message;
  bool end_after_log = false;
};

}  // namespace tndm
