/*
 * Checks ErrorLocation: each one sets the shared location when it is made and puts the earlier
 * value back when its scope ends normally. When a RunError unwinds through it, it leaves its own
 * value, so the handler sees where the failure happened.
 */
#include "common/runtime/error_location.h"

#include <gtest/gtest.h>

#include "common/runtime/run_error.h"

namespace tndm {
namespace {

TEST(ErrorLocation, PutsTheLocationBackUnlessAFailureLeavesThrough) {
  long location = 120;
  { ErrorLocation inner(location, 121); EXPECT_EQ(location, 121); }
  EXPECT_EQ(location, 120);
  try {
    ErrorLocation inner(location, 121);
    ErrorLocation deeper(location, 500);
    throw RunError(error::disk_full);
  } catch (const RunError&) {
    EXPECT_EQ(location, 500);
    // A location inside the handler still restores on its normal end.
    { ErrorLocation handler(location, 16); }
    EXPECT_EQ(location, 500);
  }
}

TEST(ErrorLocation, MovesOnThroughStagesAndPutsBackWhatCameBefore) {
  long location = 7;
  {
    ErrorLocation stage(location, 10);
    // move_to changes the value inside the same stage. A failure after the move leaves the moved
    // value, 40, for the handler.
    stage.move_to(15);
    EXPECT_EQ(location, 15);
    { ErrorLocation routine(location, 16); }
    EXPECT_EQ(location, 15) << "a routine inside a stage gives the stage back";
  }
  EXPECT_EQ(location, 7);
  try {
    ErrorLocation stage(location, 10);
    stage.move_to(40);
    throw RunError(error::file_not_found);
  } catch (const RunError&) {
    EXPECT_EQ(location, 40);
  }
}

}  // namespace
}  // namespace tndm
