// The whole suite at once on one board: eight doors for eight callers, two
// recorders and the manager's pack start together against one alias file,
// one second-board USERS file and one CALLERS log, round after round.
// Afterwards no CALLERS line is lost or torn, no pair lost, no USERS record
// torn or missing its update, and every program ended as it should: the doors
// and recorders on their success paths, the pack done or refused (70) while
// another program had the alias file open.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "program_children.h"
#include "run_judges.h"
#include "support/program_child.h"

namespace tndm::testing {
namespace {

constexpr int kDoors = 8;
constexpr int kRecorders = 2;
constexpr int kRounds = 30;

std::string caller_name(int door) { return "CALLER " + std::to_string(door); }
std::string user_name(int door) { return "USER " + std::to_string(door); }
std::string logon_time(int round) { return "09:" + std::string(round < 10 ? "0" : "") + std::to_string(round); }
std::string new_caller(int recorder, int round) {
  return "FIRST " + std::to_string(recorder) + "-" + std::to_string(round);
}
std::string new_user(int recorder, int round) {
  return "SECOND " + std::to_string(recorder) + "-" + std::to_string(round);
}

using Lines = std::map<std::string, int>;  // each CALLERS record and how often it occurs

class Stress : public ::testing::Test {
 protected:
  Stress() {
    std::vector<User> users{{"SYSOP", 110}};
    std::vector<std::string> pairs;
    for (int door = 1; door <= kDoors; ++door) {
      users.push_back({user_name(door), 20});
      pairs.push_back(alias_record(caller_name(door), user_name(door)));
      pairs.push_back(alias_record("", "GONE " + std::to_string(door)));  // deleted: the pack drops them
      live_pairs.insert(pairs[pairs.size() - 2]);
    }
    users_bytes = users_file(users);
    write_tree(board.path(), {
                                 {"PCB2/USERS", users_bytes},
                                 {"PCB2/PWRD", "SYSOP,110,120,9999\r\nREGULAR,20,60,500\r\n"},
                                 {"PCB1/CALLERS", board_log_line(1)},
                                 {"TNDM.NAM", alias_file(pairs)},
                                 {"tndM.CFG", configuration_text()},  // the manager's: its line 12 is TNDM.NAM
                             });
    for (int door = 1; door <= kDoors; ++door) {
      auto node = std::make_unique<ScratchDir>();
      write_file(*node / "tndm.cfg", configuration_text({{1, *node / "PCBOARD.SYS"},
                                                         {3, *node / "PCB2.SYS"},
                                                         {4, board / "PCB2/USERS"},
                                                         {5, board / "PCB2/PWRD"},
                                                         {6, board / "PCB1/CALLERS"},
                                                         {12, board / "TNDM.NAM"}}));
      door_nodes.push_back(std::move(node));
    }
    for (int recorder = 1; recorder <= kRecorders; ++recorder) {
      auto node = std::make_unique<ScratchDir>();
      write_file(
          *node / "tndM.CFG",
          configuration_text(
              {{1, "PCBOARD.SYS"}, {4, "USERS"}, {6, board / "PCB1/CALLERS"}, {12, board / "TNDM.NAM"}, {13, "N"}}));
      recorder_nodes.push_back(std::move(node));
    }
    expected_lines[board_log_line(1)] = 1;
  }

  // Gives every node its caller of this round and the lines the round adds.
  void prepare_round(int round) {
    for (int door = 1; door <= kDoors; ++door) {
      Caller caller;
      caller.name = caller_name(door);
      caller.record_number = static_cast<int16_t>(100 + door);
      caller.logon_time = logon_time(round);
      write_file(*door_nodes[door - 1] / "PCBOARD.SYS", pcboard_sys(caller));
      ++expected_lines[log_lines({kStatus1})];
      ++expected_lines[log_lines({status2(user_name(door))})];
      if (round == 1) ++expected_lines[log_lines({kStatus4})];
    }
    for (int recorder = 1; recorder <= kRecorders; ++recorder) {
      const ScratchDir& node = *recorder_nodes[recorder - 1];
      write_file(node / "PCBOARD.SYS", door_info_for(new_caller(recorder, round)));
      write_file(node / "USERS", user_record("SYSOP") + user_record(new_user(recorder, round)));
      live_pairs.insert(alias_record(new_caller(recorder, round), new_user(recorder, round), 'N', 'N'));
      ++expected_lines[log_lines({"   " + name25(new_caller(recorder, round)) + "/ " +
                                  name25(new_user(recorder, round)) + " added "})];
    }
  }

  // Every door's caller, with today's first call done and this round's logon time.
  std::string expected_users(int round) const {
    std::string expected = users_bytes;
    for (int door = 1; door <= kDoors; ++door) {
      size_t at = static_cast<size_t>(door) * 400;
      put(expected, at + 88, kToday);
      put(expected, at + 94, logon_time(round));
      put(expected, at + 116, std::string(8, '\0'));
      put(expected, at + 184, std::string(2, '\0'));
    }
    return expected;
  }

  void check_board(int round) {
    SCOPED_TRACE("after round " + std::to_string(round));
    EXPECT_EQ(read_file(board / "PCB2/USERS"), expected_users(round));

    auto lines = whole_records(read_file(board / "PCB1/CALLERS"), 64);
    ASSERT_TRUE(lines) << "a CALLERS line is torn";
    Lines counted;
    for (const std::string& line : *lines) ++counted[line];
    EXPECT_EQ(counted, expected_lines);

    auto records = whole_records(read_file(board / "TNDM.NAM"), 52);
    ASSERT_TRUE(records) << "an alias record is torn";
    ASSERT_GE(records->size(), 3u);
    for (int head = 0; head < 3; ++head) EXPECT_EQ((*records)[head], alias_head_record());
    std::multiset<std::string> pairs;
    for (size_t r = 3; r < records->size(); ++r)
      if ((*records)[r][0] != ' ') pairs.insert((*records)[r]);
    EXPECT_EQ(pairs, std::multiset<std::string>(live_pairs.begin(), live_pairs.end()));
  }

  ScratchDir board;
  std::vector<std::unique_ptr<ScratchDir>> door_nodes, recorder_nodes;
  std::string users_bytes;
  std::set<std::string> live_pairs;
  Lines expected_lines;
};

TEST_F(Stress, DoorsRecordersAndThePackShareOneBoard) {
  int packs_done = 0, packs_refused = 0;
  for (int round = 1; round <= kRounds; ++round) {
    prepare_round(round);
    StartGate gate;
    std::vector<std::unique_ptr<ChildProcess>> doors, recorders;
    for (const auto& node : door_nodes)
      doors.push_back(std::make_unique<ChildProcess>(start_in_child(node->path(), door_program, nullptr, &gate)));
    for (const auto& node : recorder_nodes)
      recorders.push_back(
          std::make_unique<ChildProcess>(start_in_child(node->path(), recorder_program, nullptr, &gate)));
    ChildProcess manager = start_in_child(board.path(), [] { manager_program("P\nQ\n"); }, nullptr, &gate);
    gate.open();

    for (auto& door : doors) {
      ProgramRun run = door->wait();
      EXPECT_EQ(run.exit_code, 0) << "round " << round << ": " << run.output;
      EXPECT_EQ(run.output, "Loading The Second Board\n") << "round " << round;
    }
    for (auto& recorder : recorders) {
      ProgramRun run = recorder->wait();
      EXPECT_EQ(run.exit_code, 0) << "round " << round << ": " << run.output;
      EXPECT_EQ(run.output, "") << "round " << round;
    }
    ProgramRun pack = manager.wait();
    EXPECT_EQ(pack.exit_code, 0) << pack.output;
    if (pack.output.find("Error number") == std::string::npos) {
      ++packs_done;
      EXPECT_EQ(read_file(board / "TNDM.BAK").size() % 52, 0u);
    } else {
      ++packs_refused;
      EXPECT_NE(pack.output.find("Error number  70  located at line  1200"), std::string::npos) << pack.output;
    }
    check_board(round);
    if (HasFatalFailure()) return;
  }
  RecordProperty("packs_done", packs_done);
  RecordProperty("packs_refused", packs_refused);
}

}  // namespace
}  // namespace tndm::testing
