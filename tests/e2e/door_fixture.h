// Small two-board installations for running the built door: a configuration
// writer taking overrides, a PCBOARD.SYS builder, a USERS file builder, an
// alias file builder, and the CALLERS lines the door is expected to leave.
// The door runs under faketime on a fixed day, 5 March 2024 at 09:05.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/alias_file.h"
#include "common/text.h"
#include "support/test_files.h"

namespace tndm::testing {

inline constexpr const char* kFakeTime = "2024-03-05 09:05:00";
inline constexpr const char* kToday = "240305";  // YYMMDD of kFakeTime
inline constexpr const char* kFakeTimeProgram = "/usr/bin/faketime";

// The 23 configuration lines, by item number. The defaults describe the
// installation DoorTest sets up: both boards under PCB1\ and PCB2\, an alias
// file, lock and allow checks on, normal logging, no display files.
inline std::map<int, std::string> default_configuration() {
  return {
      {1, "PCB1\\PCBOARD.SYS"}, {2, ""},          {3, "PCB2\\PCBOARD.SYS"}, {4, "PCB2\\USERS"},
      {5, "PCB2\\PWRD"},        {6, "PCB1\\CALLERS"}, {7, "NOTFOUND.FLG"}, {8, ""},
      {9, "NEWUSER.FLG"},       {10, ""},         {11, "CALL PCB2.BAT"},    {12, "TNDM.NAM"},
      {13, "Y"},                {14, ""},         {15, "Y"},                {16, ""},
      {17, "FIRSTCAL.FLG"},     {18, "N"},        {19, "N"},                {20, "N"},
      {21, "COM2"},             {22, "The Second Board"}, {23, "0"},
  };
}

// The configuration file's text: the defaults with `overrides` put over them.
inline std::string configuration_text(const std::map<int, std::string>& overrides = {}) {
  std::map<int, std::string> lines = default_configuration();
  for (const auto& [item, line] : overrides) lines[item] = line;
  std::string text;
  for (const auto& [item, line] : lines) text += line + "\r\n";
  return text;
}

// A caller as the first board describes him in its PCBOARD.SYS.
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

// Every byte the door must carry through unchanged is a distinct pattern byte.
inline std::string pattern_bytes(size_t length, int seed) {
  std::string bytes;
  for (size_t i = 0; i < length; ++i) bytes += static_cast<char>(0x21 + (i * 7 + seed) % 90);
  return bytes;
}

inline void put(std::string& image, long position, std::string_view value) {
  if (position - 1 + value.size() <= image.size()) image.replace(position - 1, value.size(), value);
}

inline std::string pcboard_sys(const Caller& caller) {
  std::string image = pattern_bytes(caller.length, 1);
  put(image, 10, pad_right(caller.error_corrected, 2));
  put(image, 14, pad_right(caller.port_speed, 5));
  put(image, 19, pad_right(caller.connect_speed, 5));
  put(image, 24, int16_to_bytes(caller.record_number));
  put(image, 57, caller.logon_time);
  put(image, 85, pad_right(caller.name, 25));
  put(image, 126, caller.com_port);
  return image;
}

// One record of the second board's USERS file.
struct User {
  std::string name;
  int level = 20;
  std::string last_date_on = "240304";
  std::string expiry_date = "000000";
  int expired_level = 10;
};

inline std::string user_record(const User& user, int seed) {
  std::string record = pattern_bytes(400, seed);
  put(record, 1, pad_right(user.name, 25));
  put(record, 88, user.last_date_on);
  put(record, 94, "08:00");
  put(record, 108, std::string(1, static_cast<char>(user.level)));
  put(record, 116, std::string(8, '\x11'));  // bytes downloaded today
  put(record, 184, int16_to_bytes(45));      // minutes today
  put(record, 186, user.expiry_date);
  put(record, 192, std::string(1, static_cast<char>(user.expired_level)));
  return record;
}

inline std::string users_file(const std::vector<User>& users) {
  std::string file;
  for (size_t i = 0; i < users.size(); ++i) file += user_record(users[i], static_cast<int>(i) + 2);
  return file;
}

// The alias file: its three head records, then the pairs.
inline std::string alias_file(const std::vector<AliasRecord>& pairs) {
  std::string file;
  for (int i = 0; i < 3; ++i) file += head_record_text();
  for (const AliasRecord& pair : pairs) file += pair.to_bytes();
  return file;
}

inline AliasRecord pair(std::string first, std::string second, char lock = 'N', char allow = 'Y') {
  return {pad_right(first, 25), pad_right(second, 25), lock, allow};
}

// CALLERS records as the door writes them: 62 characters and CR LF each.
inline std::string log_lines(const std::vector<std::string>& texts) {
  std::string records;
  for (const std::string& text : texts) records += pad_right(text, 62) + "\r\n";
  return records;
}

inline const std::string kStatus1 = "09:05 Tandemidentity ver.2.7";
inline std::string status2(const std::string& name) { return "      User Logged in as: " + pad_right(name, 25); }
inline const std::string kStatus3 = "      User Not Listed in TNDM.NAM - New User";
inline const std::string kStatus4 = "      First time in TNDM today";
inline const std::string kStatus6 = "   User LOCKed out by Sysop";
inline const std::string kStatus7 = "   User NOT ALLOWed by Sysop";
inline const std::string kStatus8 = " Error: USER not found in USERS file!";
inline std::string status10(const std::string& port_setting, int port_value) {
  return "      Opened COM port " + port_setting + " as" + number_text(port_value);
}

// A scratch installation with the defaults written: the caller JOHN SMITH
// (record 7, local) paired with JOHN DOE, unlocked and allowed; the second
// board's USERS file with SYSOP, MARY JONES and JOHN DOE (level 20, last on
// yesterday); PWRD lines for levels 10, 20 and 110.
class DoorTest : public ::testing::Test {
 protected:
  DoorTest() { write_installation(); }

  // Writes the installation above; a test that runs several cases empties
  // the directory and writes it again between them.
  void write_installation() {
    std::filesystem::create_directory(dir / "PCB1");
    std::filesystem::create_directory(dir / "PCB2");
    configure();
    write("PCB1/PCBOARD.SYS", pcboard_sys(caller));
    write("PCB2/USERS", users_file(users));
    write("PCB2/PWRD", "SYSOP,110,120,9999\r\nNEW,10,30,100\r\nREGULAR,20,60,500\r\n");
    write("TNDM.NAM", alias_file({pair("MARY SMITH", "MARY JONES"), pair("JOHN SMITH", "JOHN DOE")}));
  }

  void configure(const std::map<int, std::string>& overrides = {}) {
    write("tndm.cfg", configuration_text(overrides));
  }
  void write(const std::string& name, const std::string& bytes) { write_file(dir / name, bytes); }
  std::string file(const std::string& name) const { return read_file(dir / name); }
  bool exists(const std::string& name) const { return file_exists(dir / name); }
  void set_caller(const Caller& c) {
    caller = c;
    write("PCB1/PCBOARD.SYS", pcboard_sys(caller));
  }

  // Runs the built door in the installation on the fixed day.
  ProgramRun run(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {},
                 const ProgramLimits& limits = {}) {
    if (!file_exists(kFakeTimeProgram)) ADD_FAILURE() << "faketime is missing: run scripts/install-deps";
    std::vector<std::string> all{kFakeTime, built_program("tndm")};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // faketime preloads its library ahead of a sanitizer build's runtime,
    // which that runtime refuses unless told it may.
    std::vector<std::string> with_faketime = environment;
    const char* asan = std::getenv("ASAN_OPTIONS");
    with_faketime.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                            "verify_asan_link_order=0");
    return run_program(kFakeTimeProgram, all, dir.path(), with_faketime, limits);
  }

  // The second board's PCBOARD.SYS the hand-off should write: the first
  // board's image with the account put in.
  std::string handed_on(const std::string& name, int16_t record, int16_t download_limit) const {
    std::string image = pcboard_sys(caller);
    put(image, 85, pad_right(name, 25));
    put(image, 26, pad_right(name.substr(0, name.find(' ')), 15));
    put(image, 24, int16_to_bytes(record));
    put(image, 64, int16_to_bytes(download_limit));
    put(image, 66, "0");
    if (image.size() > 144) put(image, 143, int16_to_bytes(0));
    return image;
  }

  ScratchDir dir;
  Caller caller;
  std::vector<User> users{{"SYSOP", 110}, {"MARY JONES", 20}, {"JOHN DOE", 20}};
};

}  // namespace tndm::testing
