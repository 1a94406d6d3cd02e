// find_record: the scans of the alias and USERS files in one call. It must
// find what a fetch of every record in turn would find, leave the same
// current record behind and read the disk exactly as those fetches do, so
// that a read error strikes at the same place.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/os/os.h"
#include "support/failing_os.h"
#include "support/run_error_testing.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::error_of;
using testing::write_file;

constexpr long kLength = 52;
// A sequential fetch from record 1 reads this many records ahead.
constexpr long kWindowRecords = kReadAheadBytes / kLength;
constexpr long kRecords = 2 * kWindowRecords + 500;
constexpr FieldPlace kFirst{1, 25};
constexpr FieldPlace kSecond{26, 25};

std::string record_text(long n) {
  std::string text = "record " + std::to_string(n);
  return text + std::string(kLength - text.size(), static_cast<char>('a' + n % 26));
}

std::string name_in(long n, FieldPlace field) { return record_text(n).substr(field.position - 1, field.width); }

// Every pread, as (offset, count).
class ReadLog : public Os {
 public:
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    reads.emplace_back(offset, count);
    return Os::pread(fd, buffer, count, offset);
  }
  std::vector<std::pair<long, long>> reads;
};

class RecordFindTest : public testing::RuntimeTest {
 protected:
  // `records` whole records and then `tail` bytes of the next one, opened
  // afresh on channel 1.
  void make_file(long records, long tail = 0) {
    std::string bytes;
    for (long n = 1; n <= records; ++n) bytes += record_text(n);
    bytes += record_text(records + 1).substr(0, tail);
    write_file("R", bytes);
    reopen();
  }
  void reopen() {
    close_file(1);
    open_file("R", 1, FileKind::record, Access::read_write, Sharing::shared, kLength);
  }
};

TEST_F(RecordFindTest, FindsTheFirstMatchInTheRange) {
  make_file(kRecords);
  const std::string absent(25, 'Z');
  struct Case {
    const char* what;
    long first, last;
    std::string name;
    long found;
  } cases[] = {
      {"the first record", 1, kRecords, name_in(1, kFirst), 1},
      {"the last record", 1, kRecords, name_in(kRecords, kFirst), kRecords},
      {"the last record of the first window", 1, kRecords, name_in(kWindowRecords, kFirst), kWindowRecords},
      {"the first record of the next window", 1, kRecords, name_in(kWindowRecords + 1, kFirst),
       kWindowRecords + 1},
      {"a range of one record", 1000, 1000, name_in(1000, kFirst), 1000},
      {"a record before the range", 2, kRecords, name_in(1, kFirst), 0},
      {"a record after the range", 1, kRecords - 1, name_in(kRecords, kFirst), 0},
      {"no record", 1, kRecords, absent, 0},
      {"a name shorter than the field", 1, kRecords, name_in(7, kFirst).substr(0, 24), 0},
  };
  for (const Case& c : cases) {
    reopen();
    EXPECT_EQ(find_record(1, c.first, c.last, {{kFirst, c.name}}), c.found) << c.what;
    // The record found, or the last one compared, is current and in the buffer.
    long current = c.found ? c.found : c.last;
    EXPECT_EQ(record_buffer(1), record_text(current)) << c.what;
    fetch_next_record(1);
    EXPECT_EQ(record_buffer(1), current < kRecords ? record_text(current + 1) : std::string(kLength, '\0'))
        << c.what;
  }
}

TEST_F(RecordFindTest, AnyOfSeveralFieldsMatchesAndTheLowerRecordWins) {
  make_file(100);
  const std::string in_10 = name_in(10, kFirst), in_20 = name_in(20, kSecond);
  EXPECT_EQ(find_record(1, 1, 100, {{kSecond, in_20}, {kFirst, in_10}}), 10);
  EXPECT_EQ(find_record(1, 1, 100, {{kFirst, in_10}, {kSecond, in_20}}), 10);
  EXPECT_EQ(find_record(1, 11, 100, {{kFirst, in_10}, {kSecond, in_20}}), 20);
  // A name looked for in the wrong field is not found there.
  EXPECT_EQ(find_record(1, 1, 100, {{kSecond, in_10}}), 0);
}

TEST_F(RecordFindTest, ShortLastRecordAndRecordsPastTheEndReadAsZeros) {
  make_file(5, 30);  // 290 bytes: 5.58 records, counted as 6
  const std::string zeros(25, '\0');
  struct Case {
    const char* what;
    FieldPlace field;
    std::string name;
    long found;
  } cases[] = {
      {"the bytes of the short record", kFirst, name_in(6, kFirst), 6},
      {"its field that runs past the end", kSecond, name_in(6, kSecond).substr(0, 5) + std::string(20, '\0'), 6},
      {"a record wholly past the end", kFirst, zeros, 7},
  };
  for (const Case& c : cases) {
    reopen();
    EXPECT_EQ(find_record(1, 1, 8, {{c.field, c.name}}), c.found) << c.what;
  }
}

TEST_F(RecordFindTest, ComparesAllBytesExactlyAsCompareText) {
  const std::string name = "JOHN SMITH               ";
  const std::string others[] = {name, "JOHN SMITH              X", "JOHN SMITH", "john smith               ",
                                name + " ", "", "X", "\xc2OHN SMITH               "};
  auto file_holding = [&](const std::string& text) {
    write_file("R", text + std::string(kLength - text.size(), ' '));
    reopen();
  };
  for (const std::string& other : others) {
    file_holding(name);
    EXPECT_EQ(find_record(1, 1, 1, {{kFirst, other}}) == 1, compare_text(name, other) == 0) << "[" << other << "]";
    // Each text is found in a field of its own width that holds it.
    file_holding(other);
    EXPECT_EQ(find_record(1, 1, 1, {{{1, static_cast<long>(other.size())}, other}}), 1) << "[" << other << "]";
  }
  file_holding("AB");
  EXPECT_EQ(find_record(1, 1, 1, {{{1, 2}, "AC"}}), 0);
}

TEST_F(RecordFindTest, ReadsTheDiskAsAFetchOfEveryRecordDoes) {
  make_file(kRecords, 40);  // a short last record too
  const long count = kRecords + 1;
  struct Range {
    long first, last;
  } ranges[] = {{1, count}, {1000, count}, {2, 1300}, {count, count + 2}};
  for (Range range : ranges) {
    const std::string absent(25, 'Z');
    ReadLog by_fetch, by_find;
    reopen();
    {
      ScopedOs installed(&by_fetch);
      for (long n = range.first; n <= range.last; ++n) fetch_record(1, n);
      reopen();
    }
    {
      ScopedOs installed(&by_find);
      EXPECT_EQ(find_record(1, range.first, range.last, {{kFirst, absent}}), 0);
    }
    EXPECT_EQ(by_find.reads, by_fetch.reads) << range.first << " to " << range.last;
  }
}

TEST_F(RecordFindTest, ReadErrorMidScanLeavesTheLastRecordCompared) {
  make_file(kRecords);
  testing::FailingOs failing({testing::FileCall::pread}, {2, EIO});
  {
    ScopedOs installed(&failing);
    EXPECT_EQ(error_of([] { find_record(1, 1, kRecords, {{kFirst, std::string(25, 'Z')}}); }), 57);
  }
  EXPECT_EQ(record_buffer(1), record_text(kWindowRecords));
  fetch_next_record(1);
  EXPECT_EQ(record_buffer(1), record_text(kWindowRecords + 1));
}

TEST_F(RecordFindTest, ChecksItsArguments) {
  make_file(3);
  write_file("B", "");
  open_file("B", 2, FileKind::byte);
  const std::string name = name_in(1, kFirst);
  EXPECT_EQ(error_of([&] { find_record(1, 0, 3, {{kFirst, name}}); }), 63);
  EXPECT_EQ(error_of([&] { find_record(2, 1, 3, {{kFirst, name}}); }), 54);
  EXPECT_EQ(error_of([&] { find_record(9, 1, 3, {{kFirst, name}}); }), 52);
  EXPECT_EQ(error_of([&] { find_record(1, 1, 3, {{{0, 25}, name}}); }), 5);
  EXPECT_EQ(error_of([&] { find_record(1, 1, 3, {{{1, -1}, name}}); }), 5);
  EXPECT_EQ(error_of([&] { find_record(1, 1, 3, {{{29, 25}, name}}); }), 50);
  // An empty range reads and checks nothing.
  EXPECT_EQ(find_record(9, 1, 0, {{{0, 25}, name}}), 0);
}

}  // namespace
}  // namespace tndm
