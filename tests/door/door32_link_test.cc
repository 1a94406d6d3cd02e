/*
 * Checks how door32_line reads a comm type and handle, and how read_door32 and Door32Link take
 * them from the first two lines of a file on a given channel. Type 0 gives no line, type 2 with
 * handle -1 gives standard input and output, and the other accepted pairs give a descriptor.
 */
#include "door/caller_line/door32_link.h"

#include <gtest/gtest.h>

#include "common/runtime/run_error.h"
#include "door_state_fixture.h"
#include "support/run_error_testing.h"

namespace tndm {
namespace {

using Kind = Door32Line::Kind;

// Blanks and tabs around either text are ignored; with type 0 even an empty or junk handle gives
// none with fd -1.
TEST(Door32Line, CommTypeAndHandle) {
  const struct {
    const char* type;
    const char* handle;
    Kind kind;
    int fd;
  } cases[] = {
      {"2", "5", Kind::descriptor, 5},    {"1", "0", Kind::descriptor, 0},
      {" 2 ", "\t17 ", Kind::descriptor, 17}, {"2", "-1", Kind::standard_io, -1},
      {"0", "", Kind::none, -1},          {"0", "junk", Kind::none, -1},
  };
  for (const auto& c : cases) {
    const Door32Line line = door32_line(c.type, c.handle);
    EXPECT_EQ(line.kind, c.kind) << c.type << " / " << c.handle;
    EXPECT_EQ(line.fd, c.fd) << c.type << " / " << c.handle;
  }
}

// Rejected are an unknown or empty type, -1 with type 1, any other negative handle, extra or
// embedded characters, an empty handle and one too large to hold.
TEST(Door32Line, AnythingElseIsBadFileNameOrNumber) {
  const struct {
    const char* type;
    const char* handle;
  } cases[] = {{"1", "-1"}, {"2", "-2"}, {"3", "4"}, {"", "4"},  {"2", ""},
               {"2", "x"},  {"2", "4x"}, {"2", "1 2"}, {"two", "4"}, {"2", "99999999999"}};
  for (const auto& c : cases) {
    try {
      door32_line(c.type, c.handle);
      ADD_FAILURE() << "accepted " << c.type << " / " << c.handle;
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), error::bad_file_name_or_number) << c.type << " / " << c.handle;
    }
  }
}

class Door32File : public testing::DoorStateTest {};

// The lower-case name still finds DOOR32.SYS, lines after the second are ignored, a type-0 file
// needs no second line, and the channel is closed after the read.
TEST_F(Door32File, ReadsTheFirstTwoLinesOfTheFile) {
  testing::write_file(dir / "DOOR32.SYS", "2\r\n7\r\nSynchronet\r\n");
  EXPECT_EQ(read_door32("door32.sys", kWorkChannel).fd, 7);
  testing::write_file(dir / "DOOR32.SYS", "2\n-1\n");
  EXPECT_EQ(read_door32("DOOR32.SYS", kWorkChannel).kind, Kind::standard_io);
  testing::write_file(dir / "DOOR32.SYS", "0\n");
  EXPECT_EQ(read_door32("DOOR32.SYS", kWorkChannel).kind, Kind::none);
  EXPECT_FALSE(channel_is_open(kWorkChannel));
}

// A missing file gives file not found and a file ending after the type gives input past end;
// close_all_files clears the channel before the second read.
TEST_F(Door32File, MissingOrShortFileIsTheRuntimesError) {
  EXPECT_EQ(testing::error_of([&] { read_door32("DOOR32.SYS", kWorkChannel); }), error::file_not_found);
  close_all_files();
  testing::write_file(dir / "DOOR32.SYS", "2\r\n");
  EXPECT_EQ(testing::error_of([&] { read_door32("DOOR32.SYS", kWorkChannel); }), error::input_past_end);
}

// A type-0 file opens with result 0 and no line behind it, so transmit goes nowhere; handle 987
// names no open descriptor, so open returns EBADF.
TEST_F(Door32File, LinkOpensTheLineTheFileNames) {
  testing::write_file(dir / "DOOR32.SYS", "0\r\n");
  Door32Link none("DOOR32.SYS", kWorkChannel);
  EXPECT_EQ(none.open(), 0);
  EXPECT_EQ(none.line(), nullptr);
  none.transmit("nothing goes anywhere");
  none.close();

  testing::write_file(dir / "DOOR32.SYS", "2\r\n987\r\n");
  Door32Link closed("DOOR32.SYS", kWorkChannel);
  EXPECT_EQ(closed.open(), EBADF) << "handle 987 is not open";
}

}  // namespace
}  // namespace tndm
