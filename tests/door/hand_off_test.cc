/*
 * Checks what the door hands on to the next program: the speed code and error-correction switch in
 * the launch options, the given name cut from the account name, and the second door information
 * image, where only the account fields change and every other byte is carried over.
 */
#include <gtest/gtest.h>

#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "door/run/hand_off.h"
#include "support/board_builders.h"

namespace tndm {
namespace {

using testing::name25;
using testing::padded;

// Trailing blanks are part of the match, so "2400" and " 2400" have no code, and 14400 has none at
// all.
TEST(LaunchOptions, SpeedCodesMatchAllFiveCharacters) {
  struct Case {
    const char* port_speed;
    const char* code;
  } cases[] = {{"300  ", "0"}, {"1200 ", "2"}, {"2400 ", "3"}, {"4800 ", "4"}, {"9600 ", "5"},
               {"19200", "6"}, {"38400", "7"}, {"57600", "8"}, {"14400", ""},  {"2400", ""},
               {"300", ""},    {" 2400", ""},  {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(speed_code(c.port_speed), c.code) << "port speed '" << c.port_speed << "'";
}

TEST(LaunchOptions, RemoteCallerGetsSpeedAndErrorCorrection) {
  // An unknown speed still writes "/C:" with an empty code; /ERR follows only when the
  // error-correction text is exactly -1, so "-1 " leaves it off.
  EXPECT_EQ(remote_launch_options("38400", "-1"), " /C:7 /ERR");
  EXPECT_EQ(remote_launch_options("2400 ", "0 "), " /C:3");
  EXPECT_EQ(remote_launch_options("2400 ", "-1 "), " /C:3") << "only exactly -1 is error-corrected";
  EXPECT_EQ(remote_launch_options("14400", "-1"), " /C: /ERR");
  EXPECT_EQ(remote_launch_options("14400", ""), " /C:");
  EXPECT_STREQ(kLocalLaunchOptions, " /LOCALON");
}

// The given name is the text before the first blank, padded or cut to 15 bytes; a leading blank
// makes it all blanks.
TEST(GivenName, FirstWordFilledOrCutToFifteen) {
  struct Case {
    std::string name;
    std::string given;
  } cases[] = {
      {name25("JOHN SMITH"), "JOHN" + blanks(11)},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNO"},
      {name25(" LEADING BLANK"), blanks(15)},
      {"SMITH", "SMITH" + blanks(10)},
      {"", blanks(15)},
  };
  for (const Case& c : cases) EXPECT_EQ(given_name_of(c.name), c.given) << "name '" << c.name << "'";
}

// Letters cycling a to z make any moved or overwritten byte show in a comparison.
std::string image_of(size_t length) {
  std::string image;
  for (size_t i = 0; i < length; ++i) image += static_cast<char>('a' + i % 26);
  return image;
}

// The record number is written as two little-endian bytes for 300; masking the five fields with
// dots in both copies leaves only the other 123 bytes to compare.
TEST(SecondDoorInfo, PutsTheAccountAndCarriesEveryOtherByte) {
  DoorInfo info{image_of(128)};
  const std::string before = info.image;
  build_second_door_info(info, name25("MARY ANN JONES"), 300, 1024);

  ASSERT_EQ(info.image.size(), 128u);
  EXPECT_EQ(info.text(door_field::full_name), name25("MARY ANN JONES"));
  EXPECT_EQ(info.text(door_field::given_name), padded("MARY", 15));
  EXPECT_EQ(info.integer(door_field::record_number), 300);
  EXPECT_EQ(info.text(door_field::record_number), std::string("\x2c\x01", 2));
  EXPECT_EQ(info.integer(door_field::download_limit), 1024);
  EXPECT_EQ(info.text(door_field::conference), "0");
  std::string untouched = before, changed = info.image;
  for (FieldPlace f : {door_field::full_name, door_field::given_name, door_field::record_number,
                       door_field::download_limit, door_field::conference}) {
    untouched.replace(f.position - 1, f.width, std::string(f.width, '.'));
    changed.replace(f.position - 1, f.width, std::string(f.width, '.'));
  }
  EXPECT_EQ(changed, untouched);
}

// Bytes 142 and 143 are zeroed only when the image is longer than 144 bytes; at exactly 144 they
// keep their letters, and bytes from 144 on keep theirs in any case.
TEST(SecondDoorInfo, ConferenceWordOnlyPastOneHundredFortyFourBytes) {
  DoorInfo exactly{image_of(144)};
  build_second_door_info(exactly, "A", 2, 0);
  EXPECT_EQ(exactly.image.substr(142, 2), image_of(144).substr(142, 2));

  DoorInfo longer{image_of(200)};
  build_second_door_info(longer, "A", 2, 0);
  EXPECT_EQ(longer.image.substr(142, 2), std::string(2, '\0'));
  EXPECT_EQ(longer.image.substr(144), image_of(200).substr(144));
}

// 84 bytes cannot hold the name field, which is an illegal function call rather than a shorter
// field.
TEST(SecondDoorInfo, ImageTooShortForTheNameIsAnError) {
  DoorInfo info{image_of(84)};
  try {
    build_second_door_info(info, "A", 2, 0);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), error::illegal_function_call);
  }
}

}  // namespace
}  // namespace tndm
