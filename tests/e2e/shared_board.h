// One board shared by several nodes: doors for their callers and recorders
// for their new pairs, all against one alias file, one second-board USERS
// file and one CALLERS log, round after round. Each node sees the board
// folder through one of several views (one folder on a local disk, or the
// same folder through two network mounts) and keeps its own PCBOARD.SYS
// beside its configuration, as a node's own machine does. After a round no
// CALLERS line is lost or torn, no pair lost, no USERS record torn or missing
// its update.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "program_children.h"
#include "run_judges.h"
#include "support/program_child.h"

namespace tndm::testing {

class SharedBoard {
 public:
  using Lines = std::map<std::string, int>;  // each CALLERS record and how often it occurs

  // The board is written through views[0]; node n sees it through
  // views[n % views.size()]. `filler_pairs` pairs of nobody's come first in
  // the alias file, so that scans and packs take longer.
  SharedBoard(std::vector<std::string> views, int doors, int recorders, int filler_pairs = 0)
      : views_(std::move(views)) {
    std::vector<User> users{{"SYSOP", 110}};
    std::vector<std::string> pairs;
    for (int filler = 1; filler <= filler_pairs; ++filler) {
      pairs.push_back(alias_record("FILLER " + std::to_string(filler), "NOBODY " + std::to_string(filler)));
      live_pairs_.insert(pairs.back());
    }
    for (int door = 1; door <= doors; ++door) {
      users.push_back({user_name(door), 20});
      pairs.push_back(alias_record(caller_name(door), user_name(door)));
      pairs.push_back(alias_record("", "GONE " + std::to_string(door)));  // deleted: the pack drops them
      live_pairs_.insert(pairs[pairs.size() - 2]);
    }
    users_bytes_ = users_file(users);
    write_tree(views_[0], {
                              {"PCB2/USERS", users_bytes_},
                              {"PCB2/PWRD", "SYSOP,110,120,9999\r\nREGULAR,20,60,500\r\n"},
                              {"PCB1/CALLERS", board_log_line(1)},
                              {"TNDM.NAM", alias_file(pairs)},
                              {"tndM.CFG", configuration_text()},  // the manager's: its line 12 is TNDM.NAM
                          });
    for (int door = 1; door <= doors; ++door) {
      const std::string& board = view_of_node(door - 1);
      auto node = std::make_unique<ScratchDir>();
      write_file(*node / "tndm.cfg", configuration_text({{1, *node / "PCBOARD.SYS"},
                                                         {3, *node / "PCB2.SYS"},
                                                         {4, board + "/PCB2/USERS"},
                                                         {5, board + "/PCB2/PWRD"},
                                                         {6, board + "/PCB1/CALLERS"},
                                                         {12, board + "/TNDM.NAM"}}));
      door_nodes_.push_back(std::move(node));
      door_ran_.push_back(false);
    }
    for (int recorder = 1; recorder <= recorders; ++recorder) {
      const std::string& board = view_of_node(recorder - 1);
      auto node = std::make_unique<ScratchDir>();
      write_file(*node / "tndM.CFG", configuration_text({{1, "PCBOARD.SYS"},
                                                         {4, "USERS"},
                                                         {6, board + "/PCB1/CALLERS"},
                                                         {12, board + "/TNDM.NAM"},
                                                         {13, "N"}}));
      recorder_nodes_.push_back(std::move(node));
    }
    expected_lines_[board_log_line(1)] = 1;
  }

  const std::string& view_of_node(int n) const { return views_[n % views_.size()]; }
  const std::string& door_node(int index) const { return door_nodes_[index]->path(); }
  int doors() const { return static_cast<int>(door_nodes_.size()); }
  int recorders() const { return static_cast<int>(recorder_nodes_.size()); }

  // The nodes (by index from 0) that run in a round.
  struct Nodes {
    std::vector<int> doors, recorders;
  };
  Nodes all_nodes() const { return nodes_where([](int) { return true; }); }
  // The nodes that see the board through views[view].
  Nodes nodes_of_view(size_t view) const {
    return nodes_where([this, view](int n) { return n % static_cast<int>(views_.size()) == static_cast<int>(view); });
  }

  // Gives each node of `nodes` its caller of this round and the lines the
  // round adds.
  void prepare_round(int round, const Nodes& nodes) {
    round_ = round;
    for (int index : nodes.doors) {
      const int door = index + 1;
      Caller caller;
      caller.name = caller_name(door);
      caller.record_number = static_cast<int16_t>(100 + door);
      caller.logon_time = logon_time(round);
      write_file(*door_nodes_[index] / "PCBOARD.SYS", pcboard_sys(caller));
      ++expected_lines_[log_lines({kStatus1})];
      ++expected_lines_[log_lines({status2(user_name(door))})];
      if (!door_ran_[index]) ++expected_lines_[log_lines({kStatus4})];
      door_ran_[index] = true;
      door_round_[index] = round;
    }
    for (int index : nodes.recorders) {
      const int recorder = index + 1;
      const ScratchDir& node = *recorder_nodes_[index];
      write_file(node / "PCBOARD.SYS", door_info_for(new_caller(recorder, round)));
      write_file(node / "USERS", user_record("SYSOP") + user_record(new_user(recorder, round)));
      live_pairs_.insert(alias_record(new_caller(recorder, round), new_user(recorder, round), 'N', 'N'));
      ++expected_lines_[log_lines({"   " + name25(new_caller(recorder, round)) + "/ " +
                                   name25(new_user(recorder, round)) + " added "})];
    }
  }

  // Starts the doors and recorders of `nodes` held at `gate`.
  std::vector<std::unique_ptr<ChildProcess>> start(const Nodes& nodes, const StartGate* gate) const {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int index : nodes.doors)
      children.push_back(std::make_unique<ChildProcess>(
          start_in_child(door_nodes_[index]->path(), door_program, nullptr, gate)));
    for (int index : nodes.recorders)
      children.push_back(std::make_unique<ChildProcess>(
          start_in_child(recorder_nodes_[index]->path(), recorder_program, nullptr, gate)));
    return children;
  }

  // Waits for what start() started and judges each ending: the doors and
  // recorders on their success paths.
  void wait_for(const Nodes& nodes, std::vector<std::unique_ptr<ChildProcess>>& children) const {
    size_t child = 0;
    for (size_t d = 0; d < nodes.doors.size(); ++d, ++child) {
      ProgramRun run = children[child]->wait();
      EXPECT_EQ(run.exit_code, 0) << "round " << round_ << ": " << run.output;
      EXPECT_EQ(run.output, "Loading The Second Board\n") << "round " << round_;
    }
    for (size_t r = 0; r < nodes.recorders.size(); ++r, ++child) {
      ProgramRun run = children[child]->wait();
      EXPECT_EQ(run.exit_code, 0) << "round " << round_ << ": " << run.output;
      EXPECT_EQ(run.output, "") << "round " << round_;
    }
  }

  // The manager's pack on the board through `view`, with its screen keys.
  ChildProcess start_pack(size_t view, const StartGate* gate) const {
    return start_in_child(views_[view], [] { manager_program("P\nQ\n"); }, nullptr, gate);
  }

  // Judges the board's files through every view after a round.
  void check(int round) const {
    for (const std::string& view : views_) {
      SCOPED_TRACE("after round " + std::to_string(round) + ", seen through " + view);
      EXPECT_EQ(read_file(view + "/PCB2/USERS"), expected_users());

      auto lines = whole_records(read_file(view + "/PCB1/CALLERS"), 64);
      ASSERT_TRUE(lines) << "a CALLERS line is torn";
      Lines counted;
      for (const std::string& line : *lines) ++counted[line];
      EXPECT_EQ(counted, expected_lines_);

      auto records = whole_records(read_file(view + "/TNDM.NAM"), 52);
      ASSERT_TRUE(records) << "an alias record is torn";
      ASSERT_GE(records->size(), 3u);
      for (int head = 0; head < 3; ++head) EXPECT_EQ((*records)[head], alias_head_record());
      std::multiset<std::string> pairs;
      for (size_t r = 3; r < records->size(); ++r)
        if ((*records)[r][0] != ' ') pairs.insert((*records)[r]);
      EXPECT_EQ(pairs, std::multiset<std::string>(live_pairs_.begin(), live_pairs_.end()));
    }
  }

  // CALLERS lines the board holds now, as the rounds so far expect them.
  long expected_line_count() const {
    long count = 0;
    for (const auto& [line, times] : expected_lines_) count += times;
    return count;
  }
  long live_pair_count() const { return static_cast<long>(live_pairs_.size()); }

 private:
  static std::string caller_name(int door) { return "CALLER " + std::to_string(door); }
  static std::string user_name(int door) { return "USER " + std::to_string(door); }
  static std::string logon_time(int round) {
    return "09:" + std::string(round < 10 ? "0" : "") + std::to_string(round);
  }
  static std::string new_caller(int recorder, int round) {
    return "FIRST " + std::to_string(recorder) + "-" + std::to_string(round);
  }
  static std::string new_user(int recorder, int round) {
    return "SECOND " + std::to_string(recorder) + "-" + std::to_string(round);
  }

  template <typename Chosen>
  Nodes nodes_where(Chosen chosen) const {
    Nodes nodes;
    for (int n = 0; n < doors(); ++n)
      if (chosen(n)) nodes.doors.push_back(n);
    for (int n = 0; n < recorders(); ++n)
      if (chosen(n)) nodes.recorders.push_back(n);
    return nodes;
  }

  // Every door's caller that has run, with today's first call done and the
  // logon time of the last round it ran in.
  std::string expected_users() const {
    std::string expected = users_bytes_;
    for (int index = 0; index < doors(); ++index) {
      if (!door_ran_[index]) continue;
      size_t at = static_cast<size_t>(index + 1) * 400;
      put(expected, at + 88, kToday);
      put(expected, at + 94, logon_time(door_round_.at(index)));
      put(expected, at + 116, std::string(8, '\0'));
      put(expected, at + 184, std::string(2, '\0'));
    }
    return expected;
  }

  std::vector<std::string> views_;
  std::vector<std::unique_ptr<ScratchDir>> door_nodes_, recorder_nodes_;
  std::vector<bool> door_ran_;
  std::map<int, int> door_round_;
  int round_ = 0;
  std::string users_bytes_;
  std::set<std::string> live_pairs_;
  Lines expected_lines_;
};

}  // namespace tndm::testing
