// What the scans of the alias and USERS files rest on. A record fetched from
// the read-ahead stays in the window until the record buffer itself is
// wanted; these cases change the window under such a record and check that
// the buffer still holds it, and that views see the bytes. find_record, the
// scan in one call, is in record_find_test.cc.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/alias/alias_file.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/os/os.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

constexpr long kLength = 52;
constexpr long kRecords = 2 * kReadAheadBytes / kLength + 500;  // a few read-ahead windows of 52-byte records

std::string record_text(long n) {
  std::string text = "record " + std::to_string(n);
  return text + std::string(kLength - text.size(), static_cast<char>('a' + n % 26));
}

// Fails every pread once armed.
class FailingReads : public Os {
 public:
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    if (!armed) return Os::pread(fd, buffer, count, offset);
    errno = EIO;
    return -1;
  }
  bool armed = false;
};

class RecordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    std::string bytes;
    for (long n = 1; n <= kRecords; ++n) bytes += record_text(n);
    write_file("R", bytes);
    open_file("R", 1, FileKind::record, Access::read_write, Sharing::shared, kLength);
  }
  void TearDown() override { close_all_files(); }
  // Fetches records 1 to n in order, so record n comes from the read-ahead.
  void scan_to(long n) {
    for (long r = 1; r <= n; ++r) fetch_record(1, r);
  }
  ScratchDir dir;
};

TEST_F(RecordWindowTest, ViewsAndBuffersAgreeAcrossWindowRefills) {
  for (long n = 1; n <= kRecords; ++n) {
    ASSERT_EQ(fetch_record_view(1, n), record_text(n)) << "record " << n;
    if (n % 997 == 0) {
      ASSERT_EQ(record_buffer(1), record_text(n)) << "record " << n;
    }
  }
}

TEST_F(RecordWindowTest, HeldRecordSurvivesEveryWayTheWindowChanges) {
  scan_to(40);
  forget_read_ahead(1);
  EXPECT_EQ(record_buffer(1), record_text(40));

  scan_to(41);
  { RecordLock lock(1, 41); }
  EXPECT_EQ(record_buffer(1), record_text(41));

  // A failed fetch leaves the buffer as it was.
  scan_to(42);
  FailingReads failing;
  ScopedOs installed(&failing);
  failing.armed = true;
  EXPECT_THROW(fetch_record(1, 7), RunError);
  failing.armed = false;
  EXPECT_EQ(record_buffer(1), record_text(42));
}

TEST_F(RecordWindowTest, ChangeToAHeldRecordIsStoredWhole) {
  scan_to(100);
  store_record_bytes(1, 100, "CHANGE" + record_text(100).substr(6));
  EXPECT_EQ(fetch_record_view(1, 99), record_text(99));
  EXPECT_EQ(fetch_record_view(1, 100), "CHANGE" + record_text(100).substr(6));
  close_file(1);
  EXPECT_EQ(read_file("R").substr(99 * kLength, kLength), "CHANGE" + record_text(100).substr(6));
  EXPECT_EQ(read_file("R").substr(100 * kLength, kLength), record_text(101));
}

}  // namespace
}  // namespace tndm
