// Real faults, where they are easy to make: a disk that fills up (a file size
// limit), a directory the program may not write to, a missing directory, and
// programs killed at random moments. Each program runs in a forked child on
// a fresh copy of its files; what it leaves is judged as in the countdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "program_children.h"
#include "run_judges.h"
#include "support/program_child.h"

namespace tndm::testing {
namespace {

struct Program {
  const char* name;
  FileTree installation;
  std::function<void()> body;
  Judge judge;
};

struct Trial {
  FileTree after;
  ProgramRun run;
};

// Runs `body` in a child on a fresh copy of `installation`; `touch` may
// change the copy first (its directory is given).
Trial run_on_copy(const FileTree& installation, const std::function<void()>& body,
                  const std::function<void(const std::string&)>& touch = nullptr) {
  ScratchDir dir;
  write_tree(dir.path(), installation);
  if (touch) touch(dir.path());
  ProgramRun run = run_in_child(dir.path(), body);
  return {read_tree(dir.path()), run};
}

void expect_sound(const Program& program, const FileTree& reference, const Trial& trial, const std::string& when) {
  for (const std::string& fault : program.judge({program.installation, reference, trial.after, trial.run}))
    ADD_FAILURE() << program.name << " " << when << ": " << fault << "\nexit code " << trial.run.exit_code
                  << ", screen:\n"
                  << trial.run.output;
}

// A CALLERS log longer than every file the door rewrites in place, so that a
// size limit meets the door's appends first, as a full disk would.
FileTree door_with_long_log() {
  FileTree files = door_installation();
  files["PCB1/CALLERS"].clear();
  for (int n = 1; n <= 20; ++n) files["PCB1/CALLERS"] += board_log_line(n);
  return files;
}

FileTree packing_installation() {
  FileTree files = door_installation();
  files["TNDM.NAM"] = alias_file({alias_record("MARY SMITH", "MARY JONES"), alias_record("", "GONE USER"),
                                  alias_record("JOHN SMITH", "JOHN DOE"), alias_record("0DD NAME", "ODD USER")});
  return files;
}

// An alias file long enough that a kill often lands inside the pack's
// rewrite: 2000 pairs, every fifth deleted.
FileTree long_packing_installation() {
  std::vector<std::string> pairs;
  for (int n = 1; n <= 2000; ++n)
    pairs.push_back(alias_record(n % 5 == 0 ? "" : "CALLER " + std::to_string(n), "USER " + std::to_string(n)));
  FileTree files = door_installation();
  files["TNDM.NAM"] = alias_file(pairs);
  return files;
}

// With SIGXFSZ ignored, a write past the limit fails with EFBIG after
// writing what fits, as a write to a full disk does; the runtime reports 61.
std::function<void()> with_size_limit(rlim_t limit, std::function<void()> body) {
  return [limit, body] {
    rlimit bytes{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &bytes);
    ::signal(SIGXFSZ, SIG_IGN);
    body();
  };
}

TEST(RealFaults, AFullDiskLeavesNoRecordCutInTwo) {
  struct Case {
    Program program;
    rlim_t first_limit, last_limit, step;  // over the bytes the run appends
  } cases[] = {
      {{"door", door_with_long_log(), [] { door_program(); }, judge_door}, 1280, 1480, 8},
      {{"recorder", recorder_installation(), recorder_program, judge_recorder}, 208, 264, 4},
      {{"pack", packing_installation(), [] { manager_program("P\nQ\n"); }, judge_pack}, 0, 364, 26},
  };
  for (const Case& c : cases) {
    const FileTree reference = run_on_copy(c.program.installation, c.program.body).after;
    for (rlim_t limit = c.first_limit; limit <= c.last_limit; limit += c.step)
      expect_sound(c.program, reference, run_on_copy(c.program.installation, with_size_limit(limit, c.program.body)),
                   "with files limited to " + std::to_string(limit) + " bytes");
  }
}

constexpr uid_t kNobody = 65534;

// As root every permission is granted, so the child gives up root for
// nobody (the files are handed to nobody first); exit code 77 when it cannot.
std::function<void()> as_nobody_when_root(std::function<void()> body) {
  return [body] {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(77);
    body();
  };
}

void hand_to_nobody(const std::string& directory) {
  if (::geteuid() != 0) return;
  if (::chown(directory.c_str(), kNobody, kNobody) != 0) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) return;
}

TEST(RealFaults, ADirectoryWithoutWritePermission) {
  // The node directory cannot take the door's launch batch, nor the
  // recorder's new CALLERS log. (The door's first-call flag goes elsewhere.)
  FileTree door_files = door_installation();
  door_files["tndm.cfg"] = configuration_text({{17, "PCB1\\FIRSTCAL.FLG"}});
  door_files.erase("tndm$.bat");
  FileTree recorder_files = recorder_installation();
  recorder_files.erase("CALLERS");
  auto read_only = [](const std::string& directory) {
    hand_to_nobody(directory);
    std::filesystem::permissions(directory,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
  };

  Trial door = run_on_copy(door_files, as_nobody_when_root([] { door_program(); }), read_only);
  if (door.run.exit_code == 77) GTEST_SKIP() << "cannot give up root";
  EXPECT_EQ(door.run.exit_code, 0);
  EXPECT_EQ(door.run.output, "Loading The Second Board\nError number  75  located at line  16 \n");
  EXPECT_EQ(door.after["PCB1/CALLERS"], door_files["PCB1/CALLERS"] + log_lines({kStatus1, status2("JOHN DOE"), kStatus4,
                                                                                "TNDM Fatal Error 75 at 16"}));
  EXPECT_EQ(door.after["PCB2/PCBOARD.SYS"], door_files["PCB2/PCBOARD.SYS"]);
  EXPECT_FALSE(door.after.contains("tndm$.bat"));

  Trial recorder = run_on_copy(recorder_files, as_nobody_when_root(recorder_program), read_only);
  EXPECT_EQ(recorder.run.exit_code, 255);
  EXPECT_EQ(recorder.run.output.rfind("Error number 75located at line 50\n\nPath/File access error in line 50 of "
                                      "module TNDMLINK",
                                      0),
            0u)
      << recorder.run.output;
  EXPECT_FALSE(recorder.after.contains("CALLERS"));
}

TEST(RealFaults, AMissingDirectory) {
  struct Case {
    const char* what;
    std::map<int, std::string> overrides;
    int exit_code;
    std::string screen_start;
    std::vector<std::string> log;  // lines after the board's own
  } cases[] = {
      {"the second board's directory",
       {{4, "GONE\\USERS"}},
       0,
       "Loading The Second Board\nError number  76  located at line  121 \n",
       {kStatus1, "TNDM Fatal Error 76 at 121"}},
      {"the CALLERS log's directory",
       {{6, "GONE\\CALLERS"}},
       255,
       "Error number  76  located at line  16 \n\nBad file name or number in line 500 of module TNDM",
       {}},
  };
  for (const Case& c : cases) {
    FileTree files = door_installation();
    files["tndm.cfg"] = configuration_text(c.overrides);
    Trial trial = run_on_copy(files, [] { door_program(); });
    EXPECT_EQ(trial.run.exit_code, c.exit_code) << c.what;
    EXPECT_EQ(trial.run.output.rfind(c.screen_start, 0), 0u) << c.what << ":\n" << trial.run.output;
    EXPECT_EQ(trial.after["PCB1/CALLERS"], files["PCB1/CALLERS"] + log_lines(c.log)) << c.what;
    trial.after.erase("PCB1/CALLERS");
    files.erase("PCB1/CALLERS");
    EXPECT_EQ(trial.after, files) << c.what << ": nothing else changes";
  }
}

TEST(RealFaults, KilledAtAnyMomentLeavesWholeRecords) {
  const Program programs[] = {
      {"door", door_installation(), [] { door_program(); }, judge_door},
      {"recorder", recorder_installation(), recorder_program, judge_recorder},
      {"pack", long_packing_installation(), [] { manager_program("P\nQ\n"); }, judge_pack},
  };
  std::mt19937 random(7);  // the moments differ from run to run anyway; any must do
  for (const Program& program : programs) {
    ScratchDir clean;
    write_tree(clean.path(), program.installation);
    auto start = std::chrono::steady_clock::now();
    run_in_child(clean.path(), program.body);
    auto clean_run = std::chrono::steady_clock::now() - start;
    const FileTree reference = read_tree(clean.path());
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(clean_run).count());
    for (int trial = 0; trial < 60; ++trial) {
      ScratchDir dir;
      write_tree(dir.path(), program.installation);
      ChildProcess child = start_in_child(dir.path(), program.body);
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      child.kill();
      ProgramRun run = child.wait();
      FileTree after = read_tree(dir.path());
      expect_sound(program, reference, {after, run}, "killed");
    }
  }
}

}  // namespace
}  // namespace tndm::testing
