// Recorders on several nodes at once, one alias file and one CALLERS log
// between them: every pair and every line must land in a record of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "program_children.h"
#include "support/program_child.h"
#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

constexpr int kNodes = 6;
constexpr int kRounds = 5;

// Forks one recorder per node directory; all of them wait on one pipe and
// exec together when it is closed, so their runs overlap as much as they can.
// They run under faketime on the test day, the day of the registrations.
std::vector<int> run_together(const std::vector<std::string>& directories) {
  int gate[2];
  if (::pipe(gate) != 0) return {};
  std::string program = built_program("tndmlink");
  std::vector<std::string> environment = faketime_environment(kFakeTime, {});
  std::vector<pid_t> children;
  for (const std::string& directory : directories) {
    pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }
      int null_fd = ::open("/dev/null", O_RDWR);
      ::dup2(null_fd, STDIN_FILENO);
      ::dup2(null_fd, STDOUT_FILENO);
      if (::chdir(directory.c_str()) != 0) ::_exit(127);
      for (std::string& entry : environment) ::putenv(entry.data());
      char* argv[] = {program.data(), nullptr};
      ::execv(program.c_str(), argv);
      ::_exit(127);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> exit_codes;
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    remove_clock_leftovers(child);
    exit_codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  return exit_codes;
}

// Several rounds, each with new callers on every node, give the overlaps
// more chances; the outcome must not depend on how the runs interleave.
TEST(RecorderConcurrent, EveryNodesPairAndLineGetTheirOwnRecord) {
  ScratchDir shared;
  std::string alias_path = shared / "ALIAS.DAT";
  std::string log_path = shared / "CALLERS";
  std::string first_records = alias_head_records() + alias_record("ANN OTHER", "ANN SECOND");
  write_file(alias_path, first_records);

  std::vector<std::unique_ptr<RecorderBoard>> nodes;
  std::vector<std::string> directories;
  for (int node = 1; node <= kNodes; ++node) {
    auto board = std::make_unique<RecorderBoard>();
    board->items[6] = log_path;
    board->items[12] = alias_path;
    board->items[13] = "ALL";
    board->write_configuration();
    directories.push_back(board->directory());
    nodes.push_back(std::move(board));
  }

  std::set<std::string> expected_pairs, expected_lines;
  for (int round = 1; round <= kRounds; ++round) {
    for (int node = 1; node <= kNodes; ++node) {
      std::string suffix = std::to_string(round) + "-" + std::to_string(node);
      std::string caller = "CALLER " + suffix, new_user = "NEW USER " + suffix;
      RecorderBoard& board = *nodes[node - 1];
      board.write("PCBOARD.SYS", door_info_for(caller));
      board.write("USERS", user_record("SYSOP") + user_record("ANN SECOND") + user_record(new_user));
      expected_pairs.insert(alias_record(caller, new_user, 'Y', 'N'));
      expected_lines.insert(log_lines({"   " + name25(caller) + "/ " + name25(new_user) + " added "}));
    }
    SCOPED_TRACE(round);
    ASSERT_EQ(run_together(directories), std::vector<int>(kNodes, 0));
  }

  const size_t runs = kRounds * kNodes;
  std::string alias = read_file(alias_path);
  ASSERT_EQ(alias.size(), (4 + runs) * 52);
  EXPECT_EQ(alias.substr(0, 4 * 52), first_records);
  std::set<std::string> pairs;
  for (size_t r = 5; r <= 4 + runs; ++r) pairs.insert(alias.substr((r - 1) * 52, 52));
  EXPECT_EQ(pairs, expected_pairs);

  std::string log = read_file(log_path);
  ASSERT_EQ(log.size(), runs * 64);
  std::set<std::string> lines;
  for (size_t r = 1; r <= runs; ++r) lines.insert(log.substr((r - 1) * 64, 64));
  EXPECT_EQ(lines, expected_lines);
}

// Many callers' recorders at once after one registration: each node's caller
// is someone else, but all of them see the same newest second-board account.
// It is paired exactly once, and every other recorder logs the refusal. The
// recorders are forked from the test, so they reach their scans together, and
// the alias file is a board's size, so that the scans take a while and overlap.
TEST(RecorderConcurrent, ANewestAccountIsPairedOnceWhateverTheNumberOfRecorders) {
  constexpr int kRecorders = 40;
  constexpr int kRegistrations = 4;
  ScratchDir shared;
  std::string alias_path = shared / "ALIAS.DAT";
  std::string log_path = shared / "CALLERS";
  std::string alias = alias_head_records();
  for (int n = 1; n <= 20000; ++n)
    alias += alias_record("OLD CALLER " + std::to_string(n), "OLD USER " + std::to_string(n));
  write_file(alias_path, alias);

  std::vector<std::unique_ptr<RecorderBoard>> nodes;
  for (int node = 1; node <= kRecorders; ++node) {
    auto board = std::make_unique<RecorderBoard>();
    board->items[6] = log_path;
    board->items[12] = alias_path;
    board->write_configuration();
    nodes.push_back(std::move(board));
  }

  for (int registration = 1; registration <= kRegistrations; ++registration) {
    SCOPED_TRACE("registration " + std::to_string(registration));
    std::string new_user = "NEW USER " + std::to_string(registration);
    for (int node = 1; node <= kRecorders; ++node) {
      std::string caller = "CALLER " + std::to_string(registration) + "-" + std::to_string(node);
      nodes[node - 1]->write("PCBOARD.SYS", door_info_for(caller));
      nodes[node - 1]->write("USERS", user_record("SYSOP") + user_record(new_user));
    }
    write_file(log_path, "");

    StartGate gate;
    std::vector<std::unique_ptr<ChildProcess>> recorders;
    for (const auto& node : nodes)
      recorders.push_back(
          std::make_unique<ChildProcess>(start_in_child(node->directory(), recorder_program, nullptr, &gate)));
    gate.open();
    for (auto& recorder : recorders) {
      ProgramRun run = recorder->wait();
      EXPECT_EQ(run.exit_code, 0) << run.output;
    }

    std::string now = read_file(alias_path);
    ASSERT_EQ(now.size(), alias.size() + 52) << "the account was paired " << (now.size() - alias.size()) / 52.0
                                             << " times";
    EXPECT_EQ(now.substr(0, alias.size()), alias);
    std::string pair = now.substr(alias.size());
    EXPECT_EQ(pair.substr(25, 27), name25(new_user) + "NN");
    std::string caller = pair.substr(0, 25);
    alias = now;

    std::multiset<std::string> lines, expected;
    std::string logged = read_file(log_path);
    ASSERT_EQ(logged.size(), kRecorders * 64u);
    for (size_t at = 0; at < logged.size(); at += 64) lines.insert(logged.substr(at, 64));
    expected.insert(log_lines({"   " + caller + "/ " + name25(new_user) + " added "}));
    for (int refused = 1; refused < kRecorders; ++refused)
      expected.insert(log_lines({"      User Refused to Register"}));
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
}  // namespace tndm::testing
