// The state of one door run, alive from start to exit, and the error
// location that every stage and routine sets before it works.
#pragma once

#include <exception>
#include <string>

#include "common/configuration.h"
#include "common/door_info.h"
#include "platform/serial_port.h"

namespace tndm {

// Channels: the CALLERS log stays open on its own for the whole run; every
// other file is opened on the working channel and closed in the step that
// needs it; display files have a channel of their own.
inline constexpr int kWorkChannel = 1;
inline constexpr int kLogChannel = 2;
inline constexpr int kDisplayChannel = 3;

// Error locations: the stage numbers of the driver, and these regions of the
// routines the stages call.
namespace location {
inline constexpr long configuration_read = 11;  // also the alias lookup
inline constexpr long alias_lookup = 11;
inline constexpr long log_opening = 16;  // also the hand-off
inline constexpr long hand_off = 16;
inline constexpr long first_door_info = 41;
inline constexpr long users_search = 121;  // also building the second door information
inline constexpr long build_door_info = 121;
inline constexpr long user_update = 126;  // also the PWRD lookup
inline constexpr long level_limits = 126;
inline constexpr long not_found = 300;  // also the serial set-up up to the open
inline constexpr long serial_set_up = 300;
inline constexpr long not_allowed_display = 350;
inline constexpr long not_allowed_status = 360;
inline constexpr long new_user = 400;  // also the date text of the first-call reset
inline constexpr long loading = 5;     // also the speed code and the locked-out stage
inline constexpr long locked_out = 5;
inline constexpr long log_routines = 500;  // also parsing the port's base address
}  // namespace location

inline constexpr const char* kLineEnd = "\r\n";  // ends every line sent to the caller

struct RunState {
  explicit RunState(SerialPort& serial_port) : serial(serial_port) {}

  SerialPort& serial;
  Configuration config;

  // Where the run is, for the error report.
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
  bool serial_set_up = false;
  int port_value = 0;
  std::string launch_options;

  // The second board's account.
  long second_record_number = 0;
  int caller_level = 0;
  int download_limit = 0;

  // The next CALLERS log line.
  int status_code = 0;
  std::string log_message;
  bool end_after_log = false;
};

// Sets the run's error location for as long as it lives and puts the earlier
// one back when it goes normally. When a failure unwinds through it, the
// location stays where the failure happened, for the error handler to report.
class Region {
 public:
  Region(RunState& state, long where)
      : state_(state), saved_(state.location), unwinding_(std::uncaught_exceptions()) {
    state.location = where;
  }
  ~Region() {
    if (std::uncaught_exceptions() == unwinding_) state_.location = saved_;
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

 private:
  RunState& state_;
  long saved_;
  int unwinding_;
};

}  // namespace tndm
