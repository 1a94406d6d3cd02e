// The whole suite at once on one board: eight doors for eight callers, two
// recorders and the manager's pack start together against one alias file,
// one second-board USERS file and one CALLERS log, round after round.
// Afterwards no CALLERS line is lost or torn, no pair lost, no USERS record
// torn or missing its update, and every program ended as it should: the doors
// and recorders on their success paths, the pack done or refused (70) while
// another program had the alias file open.
#include <gtest/gtest.h>

#include "shared_board.h"

namespace tndm::testing {
namespace {

constexpr int kDoors = 8;
constexpr int kRecorders = 2;
constexpr int kRounds = 30;

TEST(Stress, DoorsRecordersAndThePackShareOneBoard) {
  ScratchDir folder;
  SharedBoard board({folder.path()}, kDoors, kRecorders);
  const SharedBoard::Nodes nodes = board.all_nodes();
  int packs_done = 0, packs_refused = 0;
  for (int round = 1; round <= kRounds; ++round) {
    board.prepare_round(round, nodes);
    StartGate gate;
    auto children = board.start(nodes, &gate);
    ChildProcess manager = board.start_pack(0, &gate);
    gate.open();

    board.wait_for(nodes, children);
    ProgramRun pack = manager.wait();
    EXPECT_EQ(pack.exit_code, 0) << pack.output;
    if (pack.output.find("Error number") == std::string::npos) {
      ++packs_done;
      EXPECT_EQ(read_file(folder / "TNDM.BAK").size() % 52, 0u);
    } else {
      ++packs_refused;
      EXPECT_NE(pack.output.find("Error number  70  located at line  1200"), std::string::npos) << pack.output;
    }
    board.check(round);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ::testing::Test::RecordProperty("packs_done", packs_done);
  ::testing::Test::RecordProperty("packs_refused", packs_refused);
}

}  // namespace
}  // namespace tndm::testing
