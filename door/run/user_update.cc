#include "door/run/user_update.h"

#include "common/board/pwrd_line.h"
#include "common/board/user_record.h"
#include "common/runtime/clock_text.h"
#include "common/runtime/error_location.h"
#include "common/runtime/file_access.h"
#include "common/runtime/text.h"
#include "door/run/display_file.h"
#include "door/run/status_log.h"

namespace tndm {

std::string date_yymmdd(std::string_view date_text) {
  return substring(date_text, 9, 2) + substring(date_text, 1, 2) + substring(date_text, 4, 2);
}

bool is_first_call_of_day(std::string_view last_date_on, std::string_view today_yymmdd) {
  return last_date_on != today_yymmdd;
}

bool has_expired(std::string_view expiry_date, std::string_view today_yymmdd) {
  return compare_text(expiry_date, "000000") > 0 && compare_text(expiry_date, today_yymmdd) < 0;
}

void find_user(RunState& state) {
  ErrorLocation region(state.location, location::users_and_door_info);
  trace(state, "  Opening 2nd USERS file as: " + state.config.second_users_file);
  long count = open_users(state.config.second_users_file, kWorkChannel, Access::read_write);
  state.second_record_number = 1;
  state.user_not_found = true;
  trace(state, "  The 2nd USERS file has:" + number_text(count) + " records");
  if (state.sysop_call) {
    // Record 1 is the sysop's, whatever name it holds.
    fetch_next_record(kWorkChannel);
    state.user_not_found = false;
    state.second_account_name = UserRecord{record_buffer(kWorkChannel)}.text(user_field::user_name);
    report_status(state, 2);
    return;
  }
  // Record 1 is the sysop's and never compared.
  if (long n = find_user_name(kWorkChannel, 2, count, state.second_account_name)) {
    state.user_not_found = false;
    state.second_record_number = n;
    trace(state, "   Located User in 2nd USERS file");
  }
  report_status(state, state.user_not_found ? 8 : 2);
}

void update_user_record(RunState& state) {
  ErrorLocation region(state.location, location::user_update_and_levels);
  std::string today;
  {
    ErrorLocation dating(state.location, location::new_user_and_date);
    today = date_yymmdd(date_text());
  }
  bool first_call = false;
  {
    // The read, change and write hold the record's lock, the one a board
    // node under a DOS emulator takes on the same 400 bytes, so that a change
    // another node makes to this record meanwhile is neither lost nor mixed
    // with ours. The record is read afresh under it, and the lock is let go
    // before the file is closed: closing any descriptor of the file would
    // drop the process's locks on it anyway.
    RecordLock lock(kWorkChannel, state.second_record_number);
    UserRecord record = read_user(kWorkChannel, state.second_record_number);
    state.caller_level = record.level(user_field::security_level);
    if (is_first_call_of_day(record.text(user_field::last_date_on), today)) {
      first_call = true;
      record.set_bytes(user_field::last_date_on, today);
      record.set_bytes(user_field::minutes_today, int16_to_bytes(0));
      record.set_bytes(user_field::bytes_down_today, real64_to_bytes(0));
      report_status(state, 4);
    }
    if (has_expired(record.text(user_field::expiry_date), today))
      state.caller_level = record.level(user_field::expired_level);
    record.set_bytes(user_field::last_time_on, state.logon_time);
    write_user(kWorkChannel, state.second_record_number, record);
  }
  close_file(kWorkChannel);
  if (first_call && state.makes_first_call_flag) {
    open_file(state.config.first_call_flag_file, kWorkChannel, FileKind::text_output, Access::unspecified,
              Sharing::shared);
    close_file(kWorkChannel);
  }
}

void look_up_level_limits(RunState& state) {
  ErrorLocation region(state.location, location::user_update_and_levels);
  trace(state, "   Opening 2nd PWRD file as: " + state.config.second_pwrd_file);
  open_pwrd(state.config.second_pwrd_file, kWorkChannel);
  PwrdLine line;
  do {
    if (at_end_of_file(kWorkChannel)) {
      run_not_found_ending(state);
      return;
    }
    line = read_pwrd_line(read_line(kWorkChannel));
  } while (line.security_level != state.caller_level);
  close_file(kWorkChannel);
  state.download_limit = line.download_limit;
}

void run_not_found_ending(RunState& state) {
  ErrorLocation region(state.location, location::not_found_and_line);
  close_file(kWorkChannel);
  if (makes_not_found_flag(state.config)) {
    open_file(state.config.not_found_flag_file, kWorkChannel, FileKind::byte, Access::read_write,
              Sharing::shared);
    close_file(kWorkChannel);
  }
  if (state.shows_not_found) show_display_file(state, state.config.not_found_display);
  report_ending_status(state, 10);
}

}  // namespace tndm

