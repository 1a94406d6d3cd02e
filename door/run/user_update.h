// The caller's account on the second board: finding his USERS record,
// bringing it up to date for this call, and the download allowance of his
// level from the PWRD file; the not-found ending when either is missing.
#pragma once

#include <string>
#include <string_view>

#include "door/run/run_state.h"

namespace tndm {

// Today as YYMMDD, from a date text MM-DD-YYYY.
std::string date_yymmdd(std::string_view date_text);
// The day's usage is cleared when the last call was on any other day, a
// later one included.
bool is_first_call_of_day(std::string_view last_date_on, std::string_view today_yymmdd);
// A level expires once its date, compared as text, lies after "000000" and
// before today; so "000000" and blanks never expire, and 00MMDD (the year
// 2000) counts as earlier than any day of 1999.
bool has_expired(std::string_view expiry_date, std::string_view today_yymmdd);

// Opens second_users_file (shared, read and write; a missing file is created
// empty) and finds the caller: the sysop takes record 1 and its name, anyone
// else the first record from 2 on whose user_name equals second_account_name
// in all 25 bytes. Sets user_not_found and second_record_number, reports
// status 2 or 8, and leaves the file open. Failure: the open's or read's error.
void find_user(RunState& state);

// Under the record's lock: reads the record afresh, clears the day's usage on
// the first call of the day (status 4), takes the caller's level (the expired
// level once expired), sets last_time_on to the logon time and writes the
// record back; then closes the file and, after status 4, creates or empties
// first_call_flag_file when configured. Failure: the error of the read, the
// write or the lock (70 when another program holds the record too long).
void update_user_record(RunState& state);

// Finds the PWRD line of caller_level and takes its download limit; a file
// without one takes the not-found ending instead, and the run ends after it.
// Failure: a missing PWRD file (53) or a read error.
void look_up_level_limits(RunState& state);

// Two characters already name the not-found flag file, unlike the display
// items, which need three.
inline bool makes_not_found_flag(const Configuration& c) { return c.not_found_flag_file.size() >= 2; }

// An ending stage (door/run/alias_policy.h): closes the USERS or PWRD file,
// creates not_found_flag_file when it is 2 or more characters long, shows
// not_found_display, then status 10 as the run's last line.
void run_not_found_ending(RunState& state);

}  // namespace tndm
