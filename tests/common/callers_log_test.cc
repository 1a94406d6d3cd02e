/*
 * Tests the CALLERS log: the record an append goes to, worked out from the file's length; how each
 * program's line is padded and ended; and that separate processes appending at once never land on
 * the same 64-byte record.
 */
#include "common/board/callers_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "common/runtime/file_access.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

TEST(CallersLogTest, AppendPosition) {
  struct Case {
    long length, record;
  } cases[] = {{0, 1}, {64, 2}, {160, 4}, {100, 3}, {70, 2}, {96, 2}, {32, 2}};
  // Pins the record for lengths both on and off 64-byte boundaries, including the half-record
  // lengths 32, 96 and 160.
  for (const auto& c : cases) EXPECT_EQ(append_position(c.length), c.record) << "length " << c.length;
}

TEST(CallersLogTest, RecordsOfBothPrograms) {
  // The door's record cuts its text at 62 characters. The recorder's record pads the same way, but
  // keeps a 63-character text whole and ends it with CR alone, which still makes 64 bytes.
  EXPECT_EQ(door_log_record("X"), "X" + std::string(61, ' ') + "\r\n");
  EXPECT_EQ(door_log_record(std::string(62, 'a')), std::string(62, 'a') + "\r\n");
  EXPECT_EQ(door_log_record(std::string(70, 'a')), std::string(62, 'a') + "\r\n");
  EXPECT_EQ(recorder_log_record("Y"), "Y" + std::string(61, ' ') + "\r\n");
  EXPECT_EQ(recorder_log_record(std::string(63, 'b')), std::string(63, 'b') + "\r");
}

TEST(CallersLogTest, AppendsAtThePositionFromTheLength) {
  ScratchDir dir;
  dir.enter();
  // append_position(160) is 4, so the first append lands at offset 192 and the next at 256, and
  // the file grows to 320 bytes.
  write_file("CALLERS", std::string(160, '.'));
  open_callers_log("callers", 1);
  append_log_record(1, door_log_record("line"));
  append_log_record(1, door_log_record("next"));
  close_file(1);
  std::string log = read_file("CALLERS");
  ASSERT_EQ(log.size(), 320u);
  EXPECT_EQ(log.substr(192, 64), door_log_record("line"));
  EXPECT_EQ(log.substr(256, 64), door_log_record("next"));
}

TEST(CallersLogTest, ConcurrentProgramsEachGetTheirOwnRecord) {
  ScratchDir dir;
  dir.enter();
  constexpr int kPrograms = 6, kLines = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kPrograms; ++p) {
    // Each of the six children appends its 40 lines through its own channel. A log of exactly 240
    // records that holds every line shows that no append wrote over another's record.
    pid_t pid = ::fork();
    if (pid == 0) {
      open_callers_log("CALLERS", 1);
      for (int n = 0; n < kLines; ++n)
        append_log_record(1, door_log_record("node " + std::to_string(p) + " line " + std::to_string(n)));
      close_file(1);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit with 0 fails the test before the log is read.
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }
  std::string log = read_file("CALLERS");
  ASSERT_EQ(log.size(), 64u * kPrograms * kLines);
  std::set<std::string> lines;
  for (size_t at = 0; at < log.size(); at += 64) lines.insert(log.substr(at, 64));
  for (int p = 0; p < kPrograms; ++p)
    for (int n = 0; n < kLines; ++n)
      EXPECT_TRUE(lines.count(door_log_record("node " + std::to_string(p) + " line " + std::to_string(n))));
}

}  // namespace
}  // namespace tndm
