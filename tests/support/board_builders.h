// Builders of the board files, byte for byte, for the tests and the
// benchmarks: the 23-line configuration, the alias file, PCBOARD.SYS, USERS
// records, the PWRD file and CALLERS log lines. Every fixture that writes one
// of these files builds it here.
//
// The builders use nothing of the programs' code (common/ and below; the
// build keeps it out), so the layouts are written down a second time, apart
// from the code under test: a file built here and read by a program checks
// both. Positions are 1-based byte positions, as the board files' field
// tables give them. Nothing here fails; a value that does not fit is cut or
// left out as each builder says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"

namespace tndm::testing {

// ---- Texts and numbers as the files store them ----------------------------

// `text` blank-filled on the right to `width`, or cut to it.
std::string padded(std::string_view text, size_t width);
// A name as every board file stores it: padded to 25 bytes.
std::string name25(std::string_view name);
// A 16-bit signed integer, low byte first.
std::string int16_bytes(int16_t value);
// Writes `value` over `image` from byte `position`. A value that would run
// past the end is left out whole, so the image's length never changes.
void put(std::string& image, long position, std::string_view value);
// `length` printable bytes (0x21 to 0x7A) in a pattern that `seed` shifts:
// filler for bytes a program must carry through unchanged, so that a byte
// moved or lost shows in a comparison.
std::string pattern_bytes(size_t length, int seed);

// ---- Configuration: 23 lines, each one item --------------------------------

// Items by number, 1 to 23, each the line's exact text.
using ConfigurationItems = std::map<int, std::string>;

// The door installation that DoorTest and the benchmarks set up: 1
// PCB1\PCBOARD.SYS, 3 PCB2\PCBOARD.SYS, 4 PCB2\USERS, 5 PCB2\PWRD, 6
// PCB1\CALLERS, flag files 7 NOTFOUND.FLG, 9 NEWUSER.FLG, 17 FIRSTCAL.FLG, no
// display files (8, 10, 14, 16 empty), 11 "CALL PCB2.BAT", 12 TNDM.NAM, lock
// and allow checks on (13 and 15 "Y"), 18 to 20 "N" (normal logging), 21
// "COM2", 22 "The Second Board", 23 "0". Item 2 is empty.
ConfigurationItems door_items();
// Items for a program that reads only a few of them: "ITEM1" to "ITEM22"
// (words that name no file and no policy) and 23 "0".
ConfigurationItems word_items();
// A recorder's node: word_items() with 1 PCBOARD.SYS, 4 USERS, 6 CALLERS,
// 12 ALIAS.DAT, 13 "N" and 15 "Y".
ConfigurationItems recorder_items();

// Items 1 to `lines` (at most 23) as the file holds them, each line ended by
// CR LF; an item missing from `items` is an empty line.
std::string configuration_lines(const ConfigurationItems& items, size_t lines = 23);
// The door installation's file: door_items() with `overrides` put over it.
std::string configuration_text(const ConfigurationItems& overrides = {});
// The manager's tndM.CFG: word_items() with line 12 naming `alias_file`;
// only the first `lines` lines.
std::string manager_configuration(const std::string& alias_file, size_t lines = 23);

// ---- Alias file: 52-byte records --------------------------------------------
//   1-25 first-board name, 26-50 second-board name (each name25), 51 lock
//   flag, 52 allow flag. Records 1 to 3 are head records; pairs from 4 on.

// One pair record; names are padded or cut to 25 bytes.
std::string alias_record(std::string_view first, std::string_view second, char lock = 'N', char allow = 'Y');
// One head record as a new file gets it: "X" x 50, "N", "Y".
std::string alias_head_record();
// The three head records: a set-up alias file with no pairs.
std::string alias_head_records();
// The three head records, then `pairs` (whole records, from alias_record).
std::string alias_file(const std::vector<std::string>& pairs);

// ---- PCBOARD.SYS -----------------------------------------------------------

// A caller as the first board describes him in its PCBOARD.SYS. The
// defaults: JOHN SMITH, record 7, at the console ("Local", port "0"), on an
// error-corrected 38400 line, logged on at 09:04, a 128-byte file.
struct Caller {
  std::string name = "JOHN SMITH";
  int16_t record_number = 7;
  std::string com_port = "0";
  std::string connect_speed = "Local";
  std::string port_speed = "38400";
  std::string error_corrected = "-1";
  std::string logon_time = "09:04";
  size_t length = 128;
};

// The caller's fields over `image`: error_corrected at 10 (2 bytes),
// port_speed at 14 (5), connect_speed at 19 (5), record_number at 24 (2-byte
// integer), logon_time at 57, full_name at 85 (25), com_port at 126. A field
// past the image's end is left out.
std::string pcboard_sys(const Caller& caller, std::string image);
// The same over `caller.length` pattern bytes (seed 1), so that every byte
// the door must carry into the second board's file is a distinct one.
std::string pcboard_sys(const Caller& caller);
// 128 blanks with only full_name (bytes 85-109): all the recorder reads.
std::string door_info_for(std::string_view name);

// ---- USERS: 400-byte records -----------------------------------------------

// One user of the second board. The defaults: level 20, last on 4 March 2024
// at 08:00 (so a call on any later day is his first of the day), 45 minutes
// used, 8 bytes 0x11 downloaded today, no expiry (expired level 10).
struct User {
  std::string name;
  int level = 20;
  std::string last_date_on = "240304";
  std::string expiry_date = "000000";
  int expired_level = 10;
  std::string last_time_on = "08:00";
  int16_t minutes_today = 45;
  std::string bytes_down_today = std::string(8, '\x11');
};

// The user's fields over `filler` (400 bytes): user_name at 1 (25),
// last_date_on at 88, last_time_on at 94, security_level byte at 108,
// bytes_down_today at 116 (8), minutes_today at 184 (2-byte integer),
// expiry_date at 186, expired_level byte at 192.
std::string user_record(const User& user, std::string filler);
// The users as a file, record n over pattern_bytes(400, n + 1).
std::string users_file(const std::vector<User>& users);
// A record holding only `name` (name25), `last_date_on` (YYMMDD at 88; by
// default the test day, as a registration that day leaves it) and digits
// "5678901234..." elsewhere: all the recorder reads of the newest user.
std::string user_record(std::string_view name, std::string_view last_date_on = kToday);

// ---- PWRD and CALLERS --------------------------------------------------------

// The PWRD lines of three levels: SYSOP 110, NEW 10 and REGULAR 20, with
// download limits 9999, 100 and 500.
std::string pwrd_file();
// CALLERS log records, 64 bytes each: the text padded (or cut) to 62, CR LF.
std::string log_lines(const std::vector<std::string>& texts);

}  // namespace tndm::testing
