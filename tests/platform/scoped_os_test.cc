#include <gtest/gtest.h>

#include "platform/os/os.h"

namespace tndm {
namespace {

// Nested installs, as a fixture's table with a test's own inside it: each
// scope's end puts back the table of the scope around it, not the real one.
TEST(ScopedOs, EachScopePutsBackTheTableBeforeIt) {
  Os& real = os();
  Os outer_table, inner_table;
  {
    ScopedOs outer(&outer_table);
    EXPECT_EQ(&os(), &outer_table);
    {
      ScopedOs inner(&inner_table);
      EXPECT_EQ(&os(), &inner_table);
    }
    EXPECT_EQ(&os(), &outer_table);
  }
  EXPECT_EQ(&os(), &real);
}

}  // namespace
}  // namespace tndm
