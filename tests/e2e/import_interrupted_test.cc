// An import finishes whole or leaves nothing: killed at each of its file calls
// or at random moments, the next program finds the alias file with every new
// row or with none; SIGINT, SIGHUP and SIGTERM wait until it is done; a write
// the disk refuses is taken back; and a CSV file of any size is read in
// little memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "program_children.h"
#include "support/built_programs.h"
#include "support/failing_os.h"
#include "support/program_child.h"

namespace tndm::testing {
namespace {

const std::string kAlias = "TNDM.NAM";
const std::string kMarker = "TNDM.NAM.PACKING";
const std::string kHeading = "record,first_name,second_name,lock_flag,allow_flag,deleted\n";

std::string file_or_missing(const FileTree& files, const std::string& name) {
  auto it = files.find(name);
  return it == files.end() ? "<missing>" : it->second;
}

// The door's installation with a few pairs and a CSV file of `rows` new ones.
FileTree board(int rows) {
  FileTree files = door_installation();
  files[kAlias] = alias_file({alias_record("MARY SMITH", "MARY JONES"), alias_record("", "GONE USER"),
                              alias_record("JOHN SMITH", "JOHN DOE")});
  std::string csv = kHeading;
  for (int n = 1; n <= rows; ++n) csv += ",CALLER " + std::to_string(n) + ",USER " + std::to_string(n) + ",N,Y,N\n";
  files["pairs.csv"] = csv;
  return files;
}

struct Import {
  const char* name;
  std::vector<std::string> arguments;
};
const Import kImports[] = {{"import", {"import", "pairs.csv"}}, {"import --replace", {"import", "--replace", "pairs.csv"}}};

// What a clean run of `import` leaves of the alias file.
std::string imported(const FileTree& files, const Import& import) {
  ScratchDir clean;
  write_tree(clean.path(), files);
  ProgramRun run = run_in_child(clean.path(), [&] { manager_command_program(import.arguments); });
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return read_tree(clean.path()).at(kAlias);
}

// After the stopped import (`stopped`), the next program (a listing) finds the
// alias file as it was or with every row, and no marker.
void expect_whole_or_nothing(const FileTree& files, const std::string& whole, const FileTree& stopped,
                             const std::string& when) {
  ScratchDir dir;
  write_tree(dir.path(), stopped);
  ProgramRun listed = run_in_child(dir.path(), [] { manager_command_program({"list"}); });
  const std::string alias = file_or_missing(read_tree(dir.path()), kAlias);
  EXPECT_EQ(listed.exit_code, 0) << when << ": " << listed.output;
  EXPECT_TRUE(alias == files.at(kAlias) || alias == whole) << when << ": " << alias.size() << " bytes";
  EXPECT_FALSE(file_exists(dir / kMarker)) << when;
}

TEST(ImportInterrupted, KilledAtEachFileCallLeavesAllRowsOrNone) {
  const FileTree files = board(5);
  for (const Import& import : kImports) {
    SCOPED_TRACE(import.name);
    const std::string whole = imported(files, import);
    ASSERT_NE(whole, files.at(kAlias));
    FailingOs os(FileCalls::all(), Fault{});
    int marked = 0;
    for (long n = 1;; ++n) {
      ScratchDir dir;
      write_tree(dir.path(), files);
      os.reset({.nth = n, .raises = SIGKILL});
      ProgramRun run = run_in_child(dir.path(), [&] { manager_command_program(import.arguments); }, &os);
      if (!os.fired()) break;
      ASSERT_EQ(run.exit_code, 128 + SIGKILL) << run.output;
      FileTree stopped = read_tree(dir.path());
      if (stopped.contains(kMarker)) ++marked;
      expect_whole_or_nothing(files, whole, stopped, "killed at file call " + std::to_string(n) + " (" +
                                                         name_of(os.fired_on()) + ")");
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(marked, 3) << "few kills fell while the marker was out";
  }
}

TEST(ImportInterrupted, KilledAtRandomMomentsLeavesAllRowsOrNone) {
  const FileTree files = board(3000);
  std::mt19937 random(17);
  for (const Import& import : kImports) {
    SCOPED_TRACE(import.name);
    const std::string whole = imported(files, import);
    ScratchDir clean;
    write_tree(clean.path(), files);
    auto start = std::chrono::steady_clock::now();
    run_in_child(clean.path(), [&] { manager_command_program(import.arguments); });
    const long span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::uniform_int_distribution<long> moment(0, span);
    for (int trial = 0; trial < 20; ++trial) {
      ScratchDir dir;
      write_tree(dir.path(), files);
      ChildProcess child = start_in_child(dir.path(), [&] { manager_command_program(import.arguments); });
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      child.kill();
      child.wait();
      expect_whole_or_nothing(files, whole, read_tree(dir.path()), "trial " + std::to_string(trial));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A signal at any file call (SIGINT, SIGHUP and SIGTERM in turn): the import
// ends with it, and leaves all its rows or none, and no marker.
TEST(ImportInterrupted, SignalsWaitUntilTheFileIsWhole) {
  const FileTree files = board(5);
  const int signals[] = {SIGINT, SIGHUP, SIGTERM};
  for (const Import& import : kImports) {
    SCOPED_TRACE(import.name);
    const std::string whole = imported(files, import);
    FailingOs os(FileCalls::all(), Fault{});
    for (long n = 1;; ++n) {
      const int signal_number = signals[n % 3];
      ScratchDir dir;
      write_tree(dir.path(), files);
      os.reset({.nth = n, .raises = signal_number});
      ProgramRun run = run_in_child(dir.path(), [&] { manager_command_program(import.arguments); }, &os);
      if (!os.fired()) break;
      FileTree after = read_tree(dir.path());
      const std::string when = std::string(strsignal(signal_number)) + " at file call " + std::to_string(n);
      EXPECT_EQ(run.exit_code, 128 + signal_number) << when << ": " << run.output;
      EXPECT_FALSE(after.contains(kMarker)) << when;
      const std::string alias = file_or_missing(after, kAlias);
      EXPECT_TRUE(alias == files.at(kAlias) || alias == whole) << when;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The disk takes a few records and then no more: the rows written are taken
// back, and the file is byte for byte as it was.
TEST(ImportInterrupted, AFullDiskLeavesTheFileAsItWas) {
  const FileTree files = board(40);
  for (const Import& import : kImports) {
    SCOPED_TRACE(import.name);
    ScratchDir dir;
    write_tree(dir.path(), files);
    const long limit = static_cast<long>(files.at(kAlias).size()) + 10 * 52;
    ProgramRun run = run_program(built_program("tndmmgr"), import.arguments, dir.path(), {},
                                 {.file_size = limit, .seconds = 20});
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("error 61"), std::string::npos) << run.output;
    ProgramRun listed = run_program(built_program("tndmmgr"), {"list"}, dir.path());
    EXPECT_EQ(listed.exit_code, 0) << listed.output;
    EXPECT_EQ(read_file(dir / kAlias), files.at(kAlias));
    EXPECT_FALSE(file_exists(dir / kMarker));
  }
}

// A CSV file of a gigabyte (sparse: it takes no room on the disk) is refused
// from its first line on, in little memory and time.
TEST(ImportInterrupted, AHugeCsvFileIsReadInLittleMemory) {
  ScratchDir dir;
  write_tree(dir.path(), board(0));
  for (const std::string& start : {std::string("not,a,listing\n"), kHeading + "1,ANN,A2,N,Y,N\n"}) {
    write_file(dir / "pairs.csv", start);
    std::filesystem::resize_file(dir / "pairs.csv", 1L << 30);
    ProgramRun run = run_program(built_program("tndmmgr"), {"import", "pairs.csv"}, dir.path(), {}, {.seconds = 60});
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("nothing imported"), std::string::npos) << run.output;
    EXPECT_LT(run.peak_kib, 200 * 1024) << "KiB at the peak";
  }
  EXPECT_EQ(read_file(dir / kAlias), board(0).at(kAlias));
}

}  // namespace
}  // namespace tndm::testing
