// The file runtime when a system call fails under it: regression tests of
// faults the countdown and real-fault tests found, each named after its bug.
#include <gtest/gtest.h>

#include <chrono>

#include "common/alias/alias_rewrite.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/os/os.h"
#include "support/failing_os.h"
#include "support/run_error_testing.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::error_of;

using testing::FailingOs;
using testing::FileCall;
using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

using FileFaultTest = testing::RuntimeTest;

// The pack reopens the alias file shared under its own exclusive hold. When
// the sharing layer could not tell which file the descriptor was, it waited
// the whole share wait on its own hold and then reported 70, another
// program's lock, for what was an I/O error.
TEST_F(FileFaultTest, FailedFstatUnderOwnHoldIsReportedAtOnceNotAsAnotherProgramsLock) {
  write_file("ALIAS", std::string(104, 'A'));
  open_file("ALIAS", 1, FileKind::text_output);
  ExclusiveHold hold = keep_exclusive_hold(1);
  close_file(1);

  // The open's own fstat is the first; the sharing layer's is the second.
  FailingOs failing({FileCall::fstat}, {2, EIO});
  ScopedOs installed(&failing);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(error_of([] { open_file("ALIAS", 1, FileKind::record, Access::read_write, Sharing::shared, 52); }),
            error::device_io_error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kShareWait / 2);
  EXPECT_TRUE(failing.fired());
  EXPECT_FALSE(channel_is_open(1));
}

// When the open's own fstat failed, the open judged the file by st_mode all
// the same, a value the failed call never filled in, and could report a
// directory (75) for an I/O error or go on with a descriptor it knew nothing of.
TEST_F(FileFaultTest, FailedFstatOfTheOpenReportsItsOwnError) {
  write_file("F", "line\r\n");
  for (FileKind kind : {FileKind::text_input, FileKind::record, FileKind::byte}) {
    FailingOs failing({FileCall::fstat}, {1, EIO});
    ScopedOs installed(&failing);
    EXPECT_EQ(error_of([kind] { open_file("F", 1, kind, Access::read, Sharing::shared); }), error::device_io_error);
    EXPECT_TRUE(failing.fired());
    EXPECT_FALSE(channel_is_open(1));
  }
}

// Another program's exclusive open of the file, as the pack makes it; 0 when
// it gets the file.
int exclusive_open_error(const char* path) {
  return error_of([path] {
    open_file(path, 9, FileKind::byte, Access::read, Sharing::none);
    close_file(9);
  });
}

// The pack keeps its exclusive hold on a second descriptor of the alias
// file. Made with a raw fcntl, its failure could not be injected, so no
// test showed that it is reported and that no lock is left behind.
TEST_F(FileFaultTest, HoldThatCannotBeKeptReportsItsCauseAndHoldsNothing) {
  write_file("ALIAS", std::string(104, 'A'));
  FailingOs failing({FileCall::duplicate}, {1, EMFILE});
  {
    ScopedOs installed(&failing);
    EXPECT_EQ(error_of([] { hold_alias_file("ALIAS", 1); }), error::too_many_files);
    EXPECT_TRUE(failing.fired());
  }
  EXPECT_FALSE(channel_is_open(1));
  EXPECT_EQ(exclusive_open_error("ALIAS"), 0);
}

TEST_F(FileFaultTest, FailedCloseOfAHoldIsReportedAndTheHoldIsGone) {
  write_file("ALIAS", std::string(104, 'A'));
  ExclusiveHold hold = hold_alias_file("ALIAS", 1);
  EXPECT_EQ(exclusive_open_error("ALIAS"), error::permission_denied);
  FailingOs failing({FileCall::close}, {1, EIO});
  {
    ScopedOs installed(&failing);
    EXPECT_EQ(hold.release(), EIO);
    EXPECT_TRUE(failing.fired());
  }
  EXPECT_FALSE(hold.held());
  EXPECT_EQ(exclusive_open_error("ALIAS"), 0);
}

// A disk that fills up in the middle of a write: the first write takes half
// of its bytes, every later one fails with ENOSPC.
class FillingDisk : public Os {
 public:
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    if (full_) {
      errno = ENOSPC;
      return -1;
    }
    full_ = true;
    return Os::pwrite(fd, buffer, count / 2, offset);
  }

 private:
  bool full_ = false;
};

std::string records(char first, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += std::string(63, static_cast<char>(first + i)) + "\n";
  return bytes;
}

// A CALLERS line the disk could take only in part stayed in the log as half a
// record, and every line appended after it was out of step with the board's.
TEST_F(FileFaultTest, AppendTheDiskTakesOnlyInPartLeavesNoTornRecord) {
  write_file("LOG", records('a', 2));
  open_file("LOG", 1, FileKind::record, Access::write, Sharing::shared, 64);
  FillingDisk filling;
  {
    ScopedOs installed(&filling);
    EXPECT_EQ(error_of([] { store_record_bytes(1, 3, records('x', 1)); }), error::disk_full);
  }
  EXPECT_FALSE(channel_is_open(1));
  EXPECT_EQ(read_file("LOG"), records('a', 2));
}

TEST_F(FileFaultTest, StoreInsideTheFileThatFailsPartWayCutsNothing) {
  write_file("USERS", records('a', 3));
  open_file("USERS", 1, FileKind::record, Access::read_write, Sharing::shared, 64);
  FillingDisk filling;
  {
    ScopedOs installed(&filling);
    EXPECT_EQ(error_of([] { store_record_bytes(1, 3, records('x', 1)); }), error::disk_full);
  }
  EXPECT_EQ(read_file("USERS"), records('a', 2) + std::string(32, 'x') + records('c', 1).substr(32));
}

}  // namespace
}  // namespace tndm
