// tndm --check with its Nth file call failing, for N = 1, 2, ... until none
// does: every run still ends with its report and exit code 0 or 1, and none
// writes anything.
#include <gtest/gtest.h>

#include <cstdlib>

#include "program_children.h"
#include "support/failing_os.h"
#include "support/program_child.h"

namespace tndm::testing {
namespace {

constexpr long kMaxCalls = 400;

void check_program() { door_main_program({"--check"}); }

TEST(DoorCheckFaults, EveryRunEndsWithItsReportAndWritesNothing) {
  const FileTree installation = door_installation();
  for (int error : {EIO, EACCES, ENOENT}) {
    FailingOs os(FileCalls::all(), Fault{});
    for (long n = 1; n <= kMaxCalls; ++n) {
      ScratchDir dir;
      write_tree(dir.path(), installation);
      os.reset({n, error, false});
      ProgramRun run = run_in_child(dir.path(), check_program, &os);
      std::string what = std::string(strerrorname_np(error)) + " at file call " + std::to_string(n) + " (" +
                         name_of(os.fired_on()) + "):\n" + run.output;
      EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << "exit code " << run.exit_code << ", " << what;
      EXPECT_NE(run.output.find("\nResult: the door would "), std::string::npos) << what;
      EXPECT_EQ(read_tree(dir.path()), installation) << what;
      if (!os.fired()) {
        EXPECT_EQ(run.exit_code, 0) << what;
        EXPECT_GT(n, 1) << "the check made no file call";
        break;
      }
      if (::testing::Test::HasFailure()) return;  // one run's report is enough to go on
    }
  }
}

}  // namespace
}  // namespace tndm::testing
