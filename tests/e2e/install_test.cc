// `cmake --install` puts the three programs and the four manual pages under a
// prefix, the pages render without a warning, and man finds them by name; the
// sample installation, its node script and units go with the documentation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/test_files.h"

namespace tndm::testing {
namespace {

// Runs a shell command line in `directory`; `arguments` become $1, $2, ...
ProgramRun shell(const std::string& directory, const std::string& command, std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), {"-c", command, "sh"});
  return run_program("/bin/sh", arguments, directory);
}

TEST(Install, ProgramsAndManualPages) {
  if (!TNDM_MANUALS_BUILT) GTEST_SKIP() << "configured with TNDM_MANUALS off";
  ScratchDir prefix;
  ProgramRun install = run_program(TNDM_CMAKE_COMMAND, {"--install", TNDM_BUILD_DIR, "--prefix", prefix.path()},
                                   prefix.path());
  ASSERT_EQ(install.exit_code, 0) << install.output;

  for (const char* program : {"tndm", "tndmlink", "tndmmgr"}) {
    std::string installed = prefix / (std::string("bin/") + program);
    ASSERT_TRUE(file_exists(installed)) << installed;
    // Each program's help names its manual page.
    ProgramRun help = run_program(installed, {"--help"}, prefix.path());
    EXPECT_EQ(help.exit_code, 0) << program;
    EXPECT_NE(help.output.find(std::string(program) + "(1)"), std::string::npos) << help.output;
  }

  const std::string examples = prefix / "share/doc/tndm/examples";
  for (const char* file : {"node.sh", "second-board.sh", "tndm-node.socket", "tndm-node@.service", "NODE1/TNDM.CFG",
                           "NODE2/PCBOARD.SYS", "PCB2/USERS"}) {
    EXPECT_TRUE(file_exists(examples + "/" + file)) << file;
  }
  EXPECT_EQ(::access((examples + "/node.sh").c_str(), X_OK), 0) << "the node script stays executable";

  struct Page {
    const char* file;
    const char* section;
    const char* name;
  } pages[] = {
      {"share/man/man1/tndm.1", "1", "tndm"},
      {"share/man/man1/tndmlink.1", "1", "tndmlink"},
      {"share/man/man1/tndmmgr.1", "1", "tndmmgr"},
      {"share/man/man5/tndm.cfg.5", "5", "tndm.cfg"},
  };
  for (const Page& page : pages) {
    std::string path = prefix / page.file;
    ASSERT_TRUE(file_exists(path)) << path;
    // Only the warnings reach the output: the page itself goes to /dev/null.
    ProgramRun warnings = shell(prefix.path(), "MANWIDTH=80 man --warnings -l \"$1\" 2>&1 >/dev/null", {path});
    EXPECT_EQ(warnings.exit_code, 0) << page.file;
    EXPECT_EQ(warnings.output, "") << page.file;
    ProgramRun shown = shell(prefix.path(), "MANWIDTH=80 man -l \"$1\" 2>/dev/null", {path});
    EXPECT_NE(shown.output.find("DESCRIPTION"), std::string::npos) << page.file << "\n" << shown.output;
    // `man NAME` finds the installed page once the prefix is on the manual path.
    ProgramRun found = shell(prefix.path(), "man -M \"$1\" -w \"$2\" \"$3\"",
                             {prefix / "share/man", page.section, page.name});
    EXPECT_EQ(found.output, path + "\n") << page.name;
  }
}

}  // namespace
}  // namespace tndm::testing
