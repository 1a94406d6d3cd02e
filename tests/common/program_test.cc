/*
 * Checks the text error_line builds from an error number and a line number, including the blanks
 * around each number.
 */
#include "common/runtime/program.h"

#include <gtest/gtest.h>

namespace tndm {
namespace {

TEST(ErrorLine, EachNumberHasItsSignPlaceAndOneBlankAfter) {
  // Each number is written as a blank for its sign, its digits, then one blank, so 53 becomes " 53
  // ".
  EXPECT_EQ(error_line(53, 126), "Error number  53  located at line  126 ");
  EXPECT_EQ(error_line(52, 16), "Error number  52  located at line  16 ");
  EXPECT_EQ(error_line(5, 0), "Error number  5  located at line  0 ");
}

}  // namespace
}  // namespace tndm
