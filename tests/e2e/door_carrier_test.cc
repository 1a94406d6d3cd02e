// A caller who is gone: he hangs up in the middle of a display file, or the
// line stops taking bytes. The door sends nothing more, goes on with its
// pauses and ends as usual, hand-off and log written.
#include <gtest/gtest.h>

#include <chrono>

#include "link_fixture.h"

namespace tndm::testing {
namespace {

// Three lines of 30000 bytes, far more than the line holds.
const std::string kLongDisplay = std::string(30000, 'a') + "\r\n" + std::string(30000, 'b') + "\r\n" +
                                 std::string(30000, 'c') + "\r\n";

class DoorCarrier : public DoorLinkTest {
 protected:
  DoorCarrier() { write("NEWUSER.TXT", kLongDisplay); }

  // A socket pair whose door end holds only a few kilobytes.
  static void small_buffer(const SocketPair& line) {
    int size = 4096;
    ::setsockopt(line.door, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(line.caller, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }

  // Runs the door to its end; the seconds it took.
  double run_to_end(std::unique_ptr<ChildProcess> door) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(door->wait(120).exit_code, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(DoorCarrier, CallerWhoHangsUpMidFileGetsNothingMoreAndTheDoorEndsAsUsual) {
  SocketPair line;
  small_buffer(line);
  auto door = start({"TNDM_CALLER=fd:" + std::to_string(line.door)}, {}, {line.door});
  char first[1000];
  ASSERT_GT(::read(line.caller, first, sizeof first), 0);
  ::close(line.caller);  // he hangs up
  line.caller = -1;
  const double seconds = run_to_end(std::move(door));
  EXPECT_GE(seconds, 2.5) << "the pauses after each line still run";
  EXPECT_LT(seconds, 30.0);
  expect_handed_on("hung up");
}

TEST_F(DoorCarrier, SocketThatStopsReadingEndsAfterTheStallLimit) {
  SocketPair line;
  small_buffer(line);
  auto door = start({"TNDM_CALLER=fd:" + std::to_string(line.door), "TNDM_TEST_STALL_MILLIS=1500"}, {}, {line.door});
  const double seconds = run_to_end(std::move(door));
  EXPECT_GE(seconds, 1.5);
  EXPECT_LT(seconds, 30.0) << "the limit, then the pauses";
  expect_handed_on("stalled socket");
}

TEST_F(DoorCarrier, SerialLineThatStopsTakingBytesEndsAfterTheStallLimit) {
  Pty pty;  // nobody reads the caller's side
  auto door = start({"TNDM_COM1=" + pty.device, "TNDM_TEST_STALL_MILLIS=1500"}, {});
  const double seconds = run_to_end(std::move(door));
  EXPECT_GE(seconds, 1.5);
  EXPECT_LT(seconds, 30.0);
  expect_handed_on("stalled serial line");
}

}  // namespace
}  // namespace tndm::testing
