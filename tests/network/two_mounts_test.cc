// The board folder on a network file system seen through two mounts, as two
// machines see it: half the doors and recorders run through each mount. In
// the first rounds all of them start together; in the pack rounds the
// manager's pack runs through the first mount while the second mount's doors
// and recorders start under its exclusive hold and wait for it. Nothing may
// be lost, duplicated or torn, and every program ends as on a local disk.
//
// The mounts come from TNDM_TWO_MOUNTS ("FIRST SECOND", two mount points of
// one volume), set by the script that brings the file system up; without it
// the test is skipped. TNDM_TWO_MOUNT_ROUNDS sets the number of plain rounds.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include "shared_board.h"

namespace tndm::testing {
namespace {

constexpr int kDoors = 16;
constexpr int kRecorders = 4;
constexpr int kPackRounds = 2;
// Pairs ahead of the nodes' own, so that the pack's rewrite holds the file
// long enough for the other mount's programs to start under its hold.
constexpr int kFillerPairs = 2000;

// A fresh folder for the board under `mount`; its name, relative to it.
std::string fresh_folder(const std::string& mount) {
  std::string pattern = mount + "/board-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + mount);
  return std::filesystem::path(pattern).filename();
}

// Whether the pack holds the alias file now, as seen through `view`: another
// program's shared hold is refused.
bool pack_holds(const std::string& view) {
  int fd = ::open((view + "/TNDM.NAM").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool refused = !hold_shared_as_another_program(fd);
  ::close(fd);
  return refused;
}

// Waits until the pack's marker appears through `view`, or a few seconds.
bool marker_seen(const std::string& view) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(view + "/TNDM.NAM.PACKING")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(TwoMounts, DoorsRecordersAndThePackThroughTwoMountsOfOneVolume) {
  const char* mounts = std::getenv("TNDM_TWO_MOUNTS");
  if (!mounts) GTEST_SKIP() << "TNDM_TWO_MOUNTS names no two mounts of one volume";
  std::istringstream words(mounts);
  std::string first, second;
  words >> first >> second;
  ASSERT_FALSE(second.empty()) << "TNDM_TWO_MOUNTS wants two mount points";
  const char* rounds_text = std::getenv("TNDM_TWO_MOUNT_ROUNDS");
  const int plain_rounds = rounds_text ? std::atoi(rounds_text) : 4;

  const std::string folder = fresh_folder(first);
  SharedBoard board({first + "/" + folder, second + "/" + folder}, kDoors, kRecorders, kFillerPairs);
  const auto started = std::chrono::steady_clock::now();
  long programs = 0;

  const SharedBoard::Nodes all = board.all_nodes();
  for (int round = 1; round <= plain_rounds; ++round) {
    board.prepare_round(round, all);
    StartGate gate;
    auto children = board.start(all, &gate);
    gate.open();
    board.wait_for(all, children);
    programs += static_cast<long>(children.size());
    board.check(round);
    if (::testing::Test::HasFailure()) return;
  }

  const SharedBoard::Nodes waiting = board.nodes_of_view(1);
  int waits_under_pack = 0;
  for (int round = plain_rounds + 1; round <= plain_rounds + kPackRounds; ++round) {
    board.prepare_round(round, waiting);
    ChildProcess pack = board.start_pack(0, nullptr);
    const bool packing = marker_seen(board.view_of_node(1));
    auto children = board.start(waiting, nullptr);
    if (packing && pack_holds(board.view_of_node(1))) ++waits_under_pack;
    board.wait_for(waiting, children);
    ProgramRun run = pack.wait();
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("Error number"), std::string::npos) << "round " << round << ": " << run.output;
    programs += static_cast<long>(children.size()) + 1;
    board.check(round);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(waits_under_pack, 0) << "no pack round had the other mount's programs start under the pack's hold";

  // The check of a node whose board files lie on the volume warns of each
  // of them, and still says the door would run.
  ProgramRun check = run_in_child(board.door_node(0), [] { door_main_program({"--check"}); });
  EXPECT_EQ(check.exit_code, 0) << check.output;
  for (const char* file : {"/PCB2/USERS", "/PCB2/PWRD", "/PCB1/CALLERS", "/TNDM.NAM"})
    EXPECT_NE(check.output.find(board.view_of_node(0) + file + " lies on a network file system (FUSE"),
              std::string::npos)
        << check.output;

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "two mounts: " << plain_rounds << " rounds of " << board.doors() << " doors and " << board.recorders()
            << " recorders, half through each mount, then " << kPackRounds << " pack rounds (" << waits_under_pack
            << " with the other mount's programs started under the pack's hold); " << programs << " programs, "
            << board.expected_line_count() << " CALLERS lines and " << board.live_pair_count()
            << " pairs, none lost, duplicated or torn; " << seconds << " s\n";
}

}  // namespace
}  // namespace tndm::testing
