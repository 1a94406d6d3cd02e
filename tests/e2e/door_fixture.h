// Small two-board installations for running the built door, built from
// support/board_builders.h, and the CALLERS lines the door is expected to
// leave. The door runs under faketime on a fixed day, 5 March 2024 at 09:05.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/board_builders.h"
#include "support/built_programs.h"
#include "support/test_files.h"

namespace tndm::testing {


inline const std::string kStatus1 = "09:05 Tandemidentity ver.2.7";
inline std::string status2(const std::string& name) { return "      User Logged in as: " + name25(name); }
inline const std::string kStatus3 = "      User Not Listed in TNDM.NAM - New User";
inline const std::string kStatus4 = "      First time in TNDM today";
inline const std::string kStatus6 = "   User LOCKed out by Sysop";
inline const std::string kStatus7 = "   User NOT ALLOWed by Sysop";
inline const std::string kStatus8 = " Error: USER not found in USERS file!";
inline std::string status10(const std::string& port_setting, int port_value) {
  // A number in a log line has a sign place: " 2", "-7".
  return "      Opened COM port " + port_setting + " as" + (port_value < 0 ? "" : " ") + std::to_string(port_value);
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
    write("PCB2/PWRD", pwrd_file());
    write("TNDM.NAM", alias_file({alias_record("MARY SMITH", "MARY JONES"), alias_record("JOHN SMITH", "JOHN DOE")}));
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
    return run_program_at(kFakeTime, built_program("tndm"), arguments, dir.path(), environment, limits);
  }

  // `environment` with what runs the door on the fixed day.
  static std::vector<std::string> door_environment(std::vector<std::string> environment) {
    if (faketime_library().empty()) ADD_FAILURE() << "faketime is missing: run scripts/install-deps";
    return faketime_environment(kFakeTime, std::move(environment));
  }

  // The second board's PCBOARD.SYS the hand-off should write: the first
  // board's image with the account put in.
  std::string handed_on(const std::string& name, int16_t record, int16_t download_limit) const {
    std::string image = pcboard_sys(caller);
    put(image, 85, name25(name));
    put(image, 26, padded(name.substr(0, name.find(' ')), 15));
    put(image, 24, int16_bytes(record));
    put(image, 64, int16_bytes(download_limit));
    put(image, 66, "0");
    if (image.size() > 144) put(image, 143, int16_bytes(0));
    return image;
  }

  ScratchDir dir;
  Caller caller;
  std::vector<User> users{{"SYSOP", 110}, {"MARY JONES", 20}, {"JOHN DOE", 20}};
};

}  // namespace tndm::testing
