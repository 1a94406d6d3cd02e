// A pack that does not get to its end: the manager's process killed at each
// of its file calls in turn, or at random moments, and a door, a recorder and
// the manager started afterwards, each of which must find the alias file
// exactly as the finished pack would have left it (the recorder's new pair
// after it). And the signals of a keyboard or a closed terminal, which wait
// until the pack is done.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "program_children.h"
#include "support/failing_os.h"
#include "support/program_child.h"

namespace tndm::testing {
namespace {

const std::string kAlias = "TNDM.NAM";
const std::string kBackup = "TNDM.BAK";
const std::string kMarker = "TNDM.NAM.PACKING";
const std::string kWholeMarker = "TNDM.BAK\r\n";
// The recorder's caller registered as JOHN NEWUSER (program_children.h).
const std::string kRecordedPair = alias_record("FRED FIRSTBOARD", "JOHN NEWUSER", 'N', 'N');

// The door's installation with `pairs` in its alias file, and a recorder's
// node in NODE/ whose alias file is the board's.
FileTree board_with(const std::vector<std::string>& pairs) {
  FileTree files = door_installation();
  files[kAlias] = alias_file(pairs);
  for (auto [name, bytes] : recorder_installation()) {
    if (name == "ALIAS.DAT") continue;
    if (name == "tndM.CFG") bytes.replace(bytes.find("ALIAS.DAT"), 9, "../" + kAlias);
    files["NODE/" + name] = bytes;
  }
  return files;
}

FileTree small_board() {
  return board_with({alias_record("MARY SMITH", "MARY JONES"), alias_record("", "GONE USER"), alias_record("JOHN SMITH", "JOHN DOE"),
                     alias_record("0DD NAME", "ODD USER"), alias_record("ANN OTHER", " BLANK FIRST")});
}

// Long enough that a kill at a random moment often lands in the rewrite.
FileTree long_board() {
  std::vector<std::string> pairs{alias_record("JOHN SMITH", "JOHN DOE")};
  for (int n = 1; n <= 2000; ++n)
    pairs.push_back(alias_record(n % 5 == 0 ? "" : "CALLER " + std::to_string(n), "USER " + std::to_string(n)));
  return board_with(pairs);
}

void pack_program() { manager_program("P\nQ\n"); }

// A pack of `board` that nothing stops: how it ended, the alias file it
// leaves, and how long it took, the span within which the kills fall.
struct CleanPack {
  int exit_code = -1;
  std::string packed;
  long microseconds = 0;
};

CleanPack clean_pack(const FileTree& board) {
  ScratchDir clean;
  write_tree(clean.path(), board);
  auto start = std::chrono::steady_clock::now();
  CleanPack result;
  result.exit_code = run_in_child(clean.path(), pack_program).exit_code;
  result.microseconds =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  result.packed = read_tree(clean.path()).at(kAlias);
  return result;
}

std::string file_or_missing(const FileTree& files, const std::string& name) {
  auto it = files.find(name);
  return it == files.end() ? "<missing>" : it->second;
}

struct Follower {
  const char* name;
  std::string directory;  // under the board
  std::function<void()> program;
  std::string appended;  // what it adds to the alias file
};

const Follower kFollowers[] = {
    {"door", "", [] { door_program(); }, ""},
    {"recorder", "NODE", recorder_program, kRecordedPair},
    {"manager", "", [] { manager_program("Q\n"); }, ""},
};

// What the pack left (`stopped`, from `board`) must be finished by each
// follower: with the marker whole, the alias file becomes exactly the packed
// one; otherwise the pack either had not touched the file or was done, and
// the file stays as it is. The backup is never changed, the marker gone.
void expect_finished(const FileTree& board, const std::string& packed, const FileTree& stopped,
                     const std::string& when) {
  const std::string old = board.at(kAlias);
  const std::string left = file_or_missing(stopped, kAlias);
  const bool marked = file_or_missing(stopped, kMarker) == kWholeMarker;
  if (!marked) {
    EXPECT_TRUE(left == old || left == packed) << when << ": without its marker the pack left " << left;
  }
  const std::string finished = marked ? packed : left;
  for (const Follower& follower : kFollowers) {
    ScratchDir dir;
    write_tree(dir.path(), stopped);
    ProgramRun run = run_in_child(follower.directory.empty() ? dir.path() : dir / follower.directory, follower.program);
    FileTree after = read_tree(dir.path());
    SCOPED_TRACE(std::string(follower.name) + " after the pack " + when);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("Error number"), std::string::npos) << run.output;
    EXPECT_EQ(file_or_missing(after, kAlias), finished + follower.appended);
    EXPECT_EQ(file_or_missing(after, kBackup), file_or_missing(stopped, kBackup));
    EXPECT_FALSE(after.contains(kMarker));
  }
}

TEST(PackInterrupted, KilledAtEachFileCallIsFinishedByTheNextProgram) {
  const FileTree board = small_board();
  FailingOs os(FileCalls::all(), Fault{});
  ScratchDir clean;
  write_tree(clean.path(), board);
  ASSERT_EQ(run_in_child(clean.path(), pack_program, &os).exit_code, 0);
  const long calls = os.counted();
  const std::string packed = read_tree(clean.path()).at(kAlias);
  ASSERT_NE(packed, board.at(kAlias));

  int marked = 0;
  for (long n = 1; n <= calls + 1; ++n) {
    ScratchDir dir;
    write_tree(dir.path(), board);
    os.reset({.nth = n, .raises = SIGKILL});
    ProgramRun run = run_in_child(dir.path(), pack_program, &os);
    if (!os.fired()) {
      EXPECT_EQ(n, calls + 1);
      break;
    }
    ASSERT_EQ(run.exit_code, 128 + SIGKILL) << run.output;
    FileTree stopped = read_tree(dir.path());
    if (file_or_missing(stopped, kMarker) == kWholeMarker) ++marked;
    expect_finished(board, packed, stopped, "killed at file call " + std::to_string(n) + " (" +
                                                name_of(os.fired_on()) + ")");
    if (HasFailure()) return;
  }
  EXPECT_GT(marked, 5) << "few kills fell between the marker and its removal";
}

TEST(PackInterrupted, KilledAtRandomMomentsIsFinishedByTheNextProgram) {
  const FileTree board = long_board();
  const CleanPack clean = clean_pack(board);
  ASSERT_EQ(clean.exit_code, 0);
  const std::string& packed = clean.packed;

  std::mt19937 random(11);  // the moments differ from run to run anyway; any must do
  std::uniform_int_distribution<long> moment(0, clean.microseconds);
  for (int trial = 0; trial < 30; ++trial) {
    ScratchDir dir;
    write_tree(dir.path(), board);
    ChildProcess child = start_in_child(dir.path(), pack_program);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    child.kill();
    child.wait();
    expect_finished(board, packed, read_tree(dir.path()), "killed in trial " + std::to_string(trial));
    if (HasFailure()) return;
  }
}

// A recorder that starts while the pack runs either comes first (the pack is
// then refused, or copies the new pair), or waits for the pack; when the pack
// is killed meanwhile, the recorder finishes it and appends after it. Either
// way the pair is kept, behind the pairs as they were or as packed.
TEST(PackInterrupted, ARecorderWaitingOnAKilledPackKeepsItsPair) {
  const FileTree board = long_board();
  const CleanPack clean = clean_pack(board);
  ASSERT_EQ(clean.exit_code, 0);
  const std::string& packed = clean.packed;

  std::mt19937 random(13);
  std::uniform_int_distribution<long> moment(0, clean.microseconds);
  for (int trial = 0; trial < 30; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    ScratchDir dir;
    write_tree(dir.path(), board);
    ChildProcess pack = start_in_child(dir.path(), pack_program);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ChildProcess recorder = start_in_child(dir / "NODE", recorder_program);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    pack.kill();
    pack.wait();
    ProgramRun recorded = recorder.wait();
    EXPECT_EQ(recorded.exit_code, 0) << recorded.output;
    EXPECT_EQ(recorded.output, "");
    EXPECT_EQ(read_file(dir / "NODE/CALLERS"),
              board.at("NODE/CALLERS") + log_lines({"   " + kRecordedPair.substr(0, 25) + "/ " +
                                                       kRecordedPair.substr(25, 25) + " added "}));
    // A pack killed after the recorder was done is finished by the next door.
    ASSERT_EQ(run_in_child(dir.path(), [] { door_program(); }).exit_code, 0);
    std::string alias = read_file(dir / kAlias);
    EXPECT_TRUE(alias == board.at(kAlias) + kRecordedPair || alias == packed + kRecordedPair) << alias;
    EXPECT_FALSE(file_exists(dir / kMarker));
    if (HasFailure()) return;
  }
}

// A signal that arrives at any file call of the run: before the pack it ends
// the manager at once, with the file untouched; from the pack's start on it
// waits until the file is whole, and then ends the manager as it would have.
TEST(PackInterrupted, SignalsDuringThePackWaitUntilTheFileIsWhole) {
  const FileTree board = small_board();
  FailingOs os(FileCalls::all(), Fault{});
  for (int signal_number : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    ScratchDir clean;
    write_tree(clean.path(), board);
    os.reset({});
    ASSERT_EQ(run_in_child(clean.path(), pack_program, &os).exit_code, 0);
    const std::string packed = read_tree(clean.path()).at(kAlias);

    std::ostringstream outcomes;  // per call: "o" untouched, "p" packed
    for (long n = 1;; ++n) {
      ScratchDir dir;
      write_tree(dir.path(), board);
      os.reset({.nth = n, .raises = signal_number});
      ProgramRun run = run_in_child(dir.path(), pack_program, &os);
      if (!os.fired()) break;
      FileTree after = read_tree(dir.path());
      EXPECT_EQ(run.exit_code, 128 + signal_number) << "at file call " << n << ": " << run.output;
      EXPECT_FALSE(after.contains(kMarker)) << "at file call " << n;
      std::string alias = file_or_missing(after, kAlias);
      outcomes << (alias == board.at(kAlias) ? "o" : alias == packed ? "p" : "?");
    }
    // Untouched up to the pack's first call, packed from there on.
    std::string seen = outcomes.str();
    EXPECT_TRUE(seen.find_first_not_of('o') != std::string::npos && seen.front() == 'o' &&
                seen.find_first_not_of('p', seen.find('p')) == std::string::npos)
        << seen;
  }
}

}  // namespace
}  // namespace tndm::testing
