// The process starter the end-to-end tests and the benchmarks share: what a
// started program inherits, and the time limit that keeps a test from
// hanging on a program that does not end.
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tndm::testing {
namespace {

// Whether a process of `group` still runs (a zombie waiting for its reaper
// does not).
bool group_runs(pid_t group) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0, process_group = 0;
    fields >> state >> parent >> process_group;
    if (process_group == group && state != 'Z' && state != 'X') return true;
  }
  return false;
}

TEST(ChildProcess, ProgramGetsItsStandardAndInheritedDescriptorsAndNoOther) {
  int kept[2], other[2];
  ASSERT_EQ(::pipe(kept), 0);
  ASSERT_EQ(::pipe(other), 0);
  const std::string script = "echo kept >&" + std::to_string(kept[1]) + " && echo out && echo err >&2; " +
                             "echo leak 2>/dev/null >&" + std::to_string(other[1]) + " || echo closed";
  ChildProcess shell({.standard = kOutputCollected, .inherited = {kept[1]}}, "/bin/sh", {"-c", script});
  ProgramRun run = shell.wait(30);
  ::close(kept[1]);
  ::close(other[1]);
  char bytes[16] = {};
  EXPECT_EQ(::read(kept[0], bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string(bytes), "kept\n");
  EXPECT_EQ(::read(other[0], bytes, sizeof bytes), 0) << "the test's other descriptor reached the program";
  ::close(kept[0]);
  ::close(other[0]);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "out\nerr\nclosed\n");
}

TEST(ChildProcess, TimeLimitEndsTheProgramAndEveryProcessItStarted) {
  ChildProcess shell({.own_process_group = true}, "/bin/sh", {"-c", "sleep 60 & sleep 60"});
  const pid_t group = shell.pid();
  ProgramRun run = shell.wait(1);
  EXPECT_EQ(run.exit_code, -1);
  EXPECT_LT(run.seconds, 30.0);
  // SIGKILL takes a moment to reach every member.
  for (int round = 0; round < 250 && group_runs(group); ++round) ::usleep(20000);
  EXPECT_FALSE(group_runs(group)) << "a process the program started still runs";
}

}  // namespace
}  // namespace tndm::testing
