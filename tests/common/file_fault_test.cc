// The file runtime when a system call fails under it: regression tests of
// faults the countdown and real-fault tests found, each named after its bug.
#include <gtest/gtest.h>

#include <chrono>

#include "common/file_access.h"
#include "common/run_error.h"
#include "support/failing_os.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::FailingOs;
using testing::FileCall;
using testing::ScratchDir;
using testing::write_file;

int error_of(auto&& operation) {
  try {
    operation();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

class FileFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  void TearDown() override {
    set_os(nullptr);
    close_all_files();
  }
  ScratchDir dir;
};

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
  set_os(&failing);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(error_of([] { open_file("ALIAS", 1, FileKind::record, Access::read_write, Sharing::shared, 52); }),
            error::device_io_error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kShareWait / 2);
  EXPECT_TRUE(failing.fired());
  EXPECT_FALSE(channel_is_open(1));
}

}  // namespace
}  // namespace tndm
