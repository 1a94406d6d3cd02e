// The configuration, alias, door information, USERS and PWRD formats.
#include <gtest/gtest.h>

#include "common/alias/alias_file.h"
#include "common/board/configuration.h"
#include "common/board/door_info.h"
#include "common/board/pwrd_line.h"
#include "common/board/user_record.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "support/board_builders.h"
#include "support/run_error_testing.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::alias_head_records;
using testing::error_of;
using testing::name25;

using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

using BoardFilesTest = testing::RuntimeTest;

std::string configuration_lines(int count, const std::string& last = "0") {
  std::string text;
  for (int n = 1; n < count; ++n) text += "item " + std::to_string(n) + " \r\n";
  return text + (count == 23 ? last : "item 23") + "\n";
}

TEST_F(BoardFilesTest, ConfigurationKeepsLinesExactly) {
  write_file("tndm.cfg", configuration_lines(23, "  -12\r\nline 24\r\n"));
  Configuration c = read_configuration("TNDM.CFG", 1, Access::read);
  EXPECT_EQ(c.first_pcboard_sys, "item 1 ");
  EXPECT_EQ(c.alias_file, "item 12 ");
  EXPECT_EQ(c.reserved_18, "item 18 ");
  EXPECT_EQ(c.second_board_name, "item 22 ");
  EXPECT_EQ(c.reserved_23, -12);
  // A successful read leaves its channel closed.
  EXPECT_FALSE(channel_is_open(1));
}

TEST_F(BoardFilesTest, ConfigurationFailures) {
  // With no file yet, the open fails with 53.
  EXPECT_EQ(error_of([] { read_configuration("tndM.CFG", 1, Access::read); }), 53);
  write_file("tndM.CFG", configuration_lines(22));
  // Only 22 lines, so the read of item 23 runs past the end: 62.
  EXPECT_EQ(error_of([] { read_configuration("tndM.CFG", 1, Access::read); }), 62);
  EXPECT_TRUE(channel_is_open(1));  // left as it was at the failure
  close_file(1);
  // 40000 overflows the numeric item: 6.
  write_file("tndM.CFG", configuration_lines(23, "40000"));
  EXPECT_EQ(error_of([] { read_configuration("tndM.CFG", 1, Access::read); }), 6);
}

// Two characters or fewer count as not configured; three, as in "A.B", count as configured.
TEST(ConfiguredTest, LongerThanTwoCharacters) {
  EXPECT_FALSE(is_configured(""));
  EXPECT_FALSE(is_configured("AB"));
  EXPECT_TRUE(is_configured("A.B"));
}

TEST_F(BoardFilesTest, AliasRecordsAndAppends) {
  write_file("ALIAS.NAM", alias_head_records() + "tail");
  AliasFile alias;
  alias.open("alias.nam", 1);
  // The head records plus the 4-byte tail make 160 bytes, and 160/52 rounds down to 3. The append
  // then goes to record 4 at bytes 156 to 207, over the tail, which is why the file ends at 208
  // bytes.
  EXPECT_EQ(alias.record_count(), 3);  // 160 bytes round to 3
  AliasRecord pair{"JOHN DOE", "JD", 'N', 'Y'};
  // Each name is blank-filled to 25 bytes and followed by the two flags, 52 bytes in all.
  EXPECT_EQ(pair.to_bytes(), std::string("JOHN DOE") + std::string(17, ' ') + "JD" + std::string(23, ' ') + "NY");
  EXPECT_EQ(alias.append_record(pair.to_bytes()), 4);
  EXPECT_EQ(alias.record_count(), 4);
  AliasRecord back = alias.read_record(4);
  EXPECT_EQ(back.first_name, name25("JOHN DOE"));
  EXPECT_EQ(back.allow_flag, 'Y');
  // A record past the end reads as zero bytes instead of failing. Record 0 is refused with 63.
  EXPECT_EQ(alias.read_record(9).first_name, std::string(25, '\0'));
  EXPECT_EQ(error_of([&] { alias.read_record(0); }), 63);
  // A 26-byte name does not fit its 25-byte field: error 5.
  EXPECT_EQ(error_of([] { AliasRecord{std::string(26, 'A'), "B"}.to_bytes(); }), 5);
  alias.close();
  EXPECT_EQ(read_file("ALIAS.NAM").size(), 208u);
}

TEST_F(BoardFilesTest, DoorInfoKeepsEveryOtherByte) {
  std::string image(128, '.');
  // Bytes 23 and 24 are set to 1 and 0, which record_number reads back as 1.
  image.replace(23, 2, std::string("\x01\x00", 2));
  write_file("PCBOARD.SYS", image);
  DoorInfo info = load_door_info("pcboard.sys", 1);
  EXPECT_EQ(info.integer(door_field::record_number), 1);
  EXPECT_EQ(info.text(door_field::com_port), ".");
  info.set_text(door_field::full_name, "SECOND NAME");
  info.set_integer(door_field::download_limit, 500);
  EXPECT_EQ(error_of([&] { info.set_integer(door_field::conference_word, 0); }), 5);

  // The target file is longer than the 128-byte image, so the store writes over its start and
  // leaves bytes 128 to 199 as they were.
  write_file("OUT.SYS", std::string(200, '#'));
  store_door_info("OUT.SYS", 1, info);
  std::string stored = read_file("OUT.SYS");
  EXPECT_EQ(stored.size(), 200u);  // a longer file keeps its tail
  EXPECT_EQ(stored.substr(84, 25), name25("SECOND NAME"));
  // The 500 just set sits at offset 63, low byte first: 0xF4 + 0x01 × 256 = 500.
  EXPECT_EQ(stored.substr(63, 2), std::string("\xF4\x01", 2));
  EXPECT_EQ(stored.substr(128), std::string(72, '#'));

  // A missing file loads as an empty image. Its texts read as empty, but reading an integer field
  // fails with 5.
  DoorInfo short_info = load_door_info("MISSING.SYS", 1);
  EXPECT_EQ(short_info.image, "");
  EXPECT_EQ(short_info.text(door_field::com_port), "");
  EXPECT_EQ(error_of([&] { short_info.integer(door_field::record_number); }), 5);
}

TEST_F(BoardFilesTest, UsersRecords) {
  // Holds 2200 bytes of 400-byte records, which count_records rounds from 5.5 to 6. The name
  // placed at offset 400 is the start of record 2.
  std::string users(2200, '\0');
  users.replace(400, 5, "SMITH");
  write_file("USERS", users);
  EXPECT_EQ(open_users("users", 2, Access::read_write), 6);
  UserRecord record = read_user(2, 2);
  EXPECT_EQ(record.text(user_field::user_name).substr(0, 5), "SMITH");
  record.set_bytes(user_field::last_time_on, "09:05");
  write_user(2, 2, record);
  // Record 6 runs past the file's 2200 bytes and still reads as 400 zero bytes.
  EXPECT_EQ(read_user(2, 6).bytes, std::string(400, '\0'));
  close_file(2);
  // last_time_on lies 93 bytes into the record, so the store to record 2 lands at 400 + 93 = 493.
  EXPECT_EQ(read_file("USERS").substr(400 + 93, 5), "09:05");
}

TEST(PwrdLineTest, CommaSearches) {
  struct Case {
    const char* line;
    int level, time, download;
  } cases[] = {
      {"ABC,10,60,500", 10, 60, 500}, {"10", 10, 10, 10},     {"ABC,10", 10, 0, 10},
      {"X, 25,A,7,99", 25, 0, 7},     {"", 0, 0, 0},          {"ABC,10,60", 10, 60, 0},
      {"A,2.5,3.5,4.5", 2, 4, 4},
  };
  // A field that is no number, such as "A", gives 0. The last case shows fractions rounding half
  // to even: 2.5 to 2, and both 3.5 and 4.5 to 4.
  for (const auto& c : cases) {
    PwrdLine line = read_pwrd_line(c.line);
    EXPECT_EQ(line.security_level, c.level) << c.line;
    EXPECT_EQ(line.time_limit, c.time) << c.line;
    EXPECT_EQ(line.download_limit, c.download) << c.line;
  }
}

}  // namespace
}  // namespace tndm
