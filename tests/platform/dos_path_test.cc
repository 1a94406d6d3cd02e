// DOS names resolved to the Linux paths a DOS machine would have opened.
#include "platform/files/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "support/test_files.h"

namespace tndm {
namespace {

using testing::ScratchDir;
using testing::write_file;

TEST(DosPathTest, Resolves) {
  ScratchDir dir;
  dir.enter();
  ::mkdir("Boards", 0777);
  write_file("Boards/Tndm.Cfg", "");
  write_file("TNDM.NAM", "");
  ::setenv("TNDM_DRIVE_C", dir.path().c_str(), 1);
  struct Case {
    const char* dos;
    std::string linux_path;
  } cases[] = {
      {"TNDM.NAM", "TNDM.NAM"},
      {"tndm.nam", "TNDM.NAM"},
      {"boards\\TNDM.CFG", "Boards/Tndm.Cfg"},
      {"C:\\BOARDS\\tndm.cfg", dir.path() + "/Boards/Tndm.Cfg"},
      {"boards\\NEW.DAT", "Boards/NEW.DAT"},  // missing: created under the name as written
      // Blanks at the end of a name are dropped; other blanks stay.
      {"TNDM.NAM ", "TNDM.NAM"},
      {"tndm.nam   ", "TNDM.NAM"},
      {"C:\\BOARDS\\TNDM.CFG  ", dir.path() + "/Boards/Tndm.Cfg"},
      {"boards\\NEW.DAT ", "Boards/NEW.DAT"},
      {"   ", ""},
      {" TNDM.NAM", " TNDM.NAM"},
      {"NEW FILE", "NEW FILE"},
      {"TNDM.NAM\t", "TNDM.NAM\t"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_dos_path(c.dos), c.linux_path) << '"' << c.dos << '"';
  ::unsetenv("TNDM_DRIVE_C");
  EXPECT_EQ(resolve_dos_path("C:\\BOARDS\\TNDM.CFG"), std::nullopt);
}

}  // namespace
}  // namespace tndm
