// A caller who is gone: he hangs up in the middle of a display file, or the
// line stops taking bytes. The door sends nothing more, goes on with its
// pauses and ends as usual, hand-off and log written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "door/caller_line/caller_line_choice.h"
#include "door/door_main.h"
#include "link_fixture.h"
#include "platform/os/simulated_clock.h"
#include "support/main_arguments.h"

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

  // How the door's run went on a simulated clock that starts on the fixed
  // day, so that every wait passes at once.
  struct SimulatedRun {
    ProgramRun run;
    double clock_seconds = -1;  // how far its clock moved
  };

  // Runs the door's main body to its end in a forked child, its caller's
  // line chosen from `environment` as the built door chooses it, on a
  // simulated clock.
  SimulatedRun run_on_simulated_clock(const std::vector<std::string>& environment) {
    ChildProcess door({.directory = dir.path(),
                       .environment = environment,
                       .standard = {kNull, kNull, kCollected},
                       .own_process_group = true},
                      [] {
                        static SimulatedClock clock{LocalTime{2024, 3, 5, 9, 5, 0, 0}};
                        set_clock(&clock);
                        MainArguments arguments({"tndm"});
                        const int exit_code =
                            door_main(arguments.argc(), arguments.argv(), caller_line_from_environment);
                        std::fprintf(stderr, "clock moved %.3f s\n", clock.elapsed().count() / 1000.0);
                        std::exit(exit_code);
                      });
    SimulatedRun result{door.wait(120)};
    const auto moved = result.run.output.rfind("clock moved ");
    if (moved != std::string::npos) result.clock_seconds = std::atof(result.run.output.c_str() + moved + 12);
    return result;
  }

  // The run took the stall limit and then its four one-second pauses on its
  // clock, and next to no time for real. A line may take its last bytes a
  // little later in real time, while the clock runs through its waits at
  // once: the limit counts from then.
  static void expect_stall_limit_then_pauses(const SimulatedRun& door) {
    EXPECT_EQ(door.run.exit_code, 0) << door.run.output;
    EXPECT_GE(door.clock_seconds, 60.0 + 4) << door.run.output;
    EXPECT_LT(door.clock_seconds, 2 * 60.0 + 4) << door.run.output;
    EXPECT_LT(door.run.seconds, 30.0) << "the door waited for real";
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
  const SimulatedRun door = run_on_simulated_clock({"TNDM_CALLER=fd:" + std::to_string(line.door)});
  expect_stall_limit_then_pauses(door);
  expect_handed_on("stalled socket");
}

TEST_F(DoorCarrier, SerialLineThatStopsTakingBytesEndsAfterTheStallLimit) {
  Pty pty;  // nobody reads the caller's side
  const SimulatedRun door = run_on_simulated_clock({"TNDM_COM1=" + pty.device});
  expect_stall_limit_then_pauses(door);
  expect_handed_on("stalled serial line");
}

}  // namespace
}  // namespace tndm::testing
