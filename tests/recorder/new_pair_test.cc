#include "recorder/new_pair.h"

#include <gtest/gtest.h>

#include "common/runtime/file_access.h"
#include "support/board_builders.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::alias_head_records;
using testing::alias_record;
using testing::name25;
using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

// Another node appends to the alias file while this recorder has it open: the
// scan stops at the count taken at open, and the pair still goes after the
// other node's record instead of over it.
TEST(NewPairTest, ScanUsesTheCountAtOpenWhileTheAppendGoesAfterNewerRecords) {
  ScratchDir dir;
  std::string path = dir / "ALIAS.DAT";
  write_file(path, alias_head_records() + alias_record("ANN OTHER", "ANN SECOND"));
  AliasFile alias;
  alias.open(path, 3);
  long alias_count = alias.record_count();
  std::string other_node = alias_record("FRED FIRSTBOARD", "FRED ELSEWHERE");
  write_file(path, read_file(path) + other_node);

  EXPECT_FALSE(pair_known(alias, alias_count, name25("FRED FIRSTBOARD"), name25("JOHN NEWUSER")));
  EXPECT_TRUE(pair_known(alias, alias_count, name25("ANN OTHER"), name25("JOHN NEWUSER")));
  std::string pair = new_pair_record(name25("FRED FIRSTBOARD"), name25("JOHN NEWUSER"), {true, false});
  EXPECT_EQ(alias.append_record(pair), 6);
  alias.close();

  EXPECT_EQ(read_file(path), alias_head_records() + alias_record("ANN OTHER", "ANN SECOND") + other_node +
                                 alias_record("FRED FIRSTBOARD", "JOHN NEWUSER", 'Y', 'N'));
}

}  // namespace
}  // namespace tndm
