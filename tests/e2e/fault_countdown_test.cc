// Countdown fault tests: each program runs once per N on a fresh copy of its
// files, with the Nth file call failing (no space, an I/O error, a refusal),
// until a run makes fewer than N calls. Every run must end with exit code 0
// or 255, show its handler's error line whenever it did not succeed, and
// leave every file either as it was or as a clean run leaves it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "program_children.h"
#include "run_judges.h"
#include "support/failing_os.h"
#include "support/program_child.h"

namespace tndm::testing {
namespace {

// No program here makes nearly this many file calls; the bound only keeps a
// runaway loop short.
constexpr long kMaxCalls = 400;

struct FaultMode {
  const char* name;
  FileCalls calls;
  int error;
  bool persistent;
};

void PrintTo(const FaultMode& mode, std::ostream* out) { *out << mode.name; }

const FaultMode kNoSpace{"NoSpace", FileCalls::all(), ENOSPC, false};
const FaultMode kIoError{"IoError", FileCalls::all(), EIO, false};
// Refusals come from opens and locks.
const FaultMode kRefused{"Refused", {FileCall::open, FileCall::lock_region}, EACCES, false};
// The disk stays full: every call after the first failure fails too.
const FaultMode kStaysFull{"StaysFull", FileCalls::all(), ENOSPC, true};

struct Scenario {
  const char* name;
  FileTree installation;
  std::function<void()> program;
  Judge judge;
};

std::string describe(const FaultMode& mode, long n, const FailingOs& os, const ProgramRun& run) {
  std::ostringstream text;
  text << mode.name << " at file call " << n << " (" << name_of(os.fired_on()) << "): exit code " << run.exit_code
       << ", screen:\n"
       << run.output;
  return text.str();
}

void count_down(const Scenario& scenario, const FaultMode& mode) {
  FailingOs os(mode.calls, Fault{});
  ScratchDir clean;
  write_tree(clean.path(), scenario.installation);
  ProgramRun clean_run = run_in_child(clean.path(), scenario.program, &os);
  ASSERT_EQ(clean_run.exit_code, 0) << clean_run.output;
  const FileTree reference = read_tree(clean.path());
  const long calls = os.counted();

  for (long n = 1; n <= kMaxCalls; ++n) {
    ScratchDir dir;
    write_tree(dir.path(), scenario.installation);
    os.reset({n, mode.error, mode.persistent});
    ProgramRun run = run_in_child(dir.path(), scenario.program, &os);
    if (!os.fired()) {
      EXPECT_EQ(n, calls + 1) << "the clean run made " << calls << " counted calls";
      EXPECT_EQ(read_tree(dir.path()), reference) << describe(mode, n, os, run);
      return;
    }
    std::vector<std::string> faults = scenario.judge({scenario.installation, reference, read_tree(dir.path()), run});
    for (const std::string& fault : faults) ADD_FAILURE() << fault << "\n" << describe(mode, n, os, run);
    if (!faults.empty()) return;  // one run's report is enough to go on
  }
  ADD_FAILURE() << "faults still fired after " << kMaxCalls << " calls";
}

// A pack stopped in its rewrite: the backup whole, the marker out, and of the
// surviving records only the first `rewritten` back in the alias file.
FileTree stopped_pack(FileTree files, const std::string& alias, const std::string& backup,
                      const std::vector<std::string>& pairs, size_t rewritten) {
  files[backup] = alias_file(pairs);
  files[alias + ".PACKING"] = backup + "\r\n";
  std::string cut = alias_head_records();
  for (const std::string& p : pairs)
    if (cut.size() < (3 + rewritten) * 52 && p[0] >= '1' && p[25] >= '1') cut += p;
  files[alias] = cut;
  return files;
}

std::vector<Scenario> scenarios() {
  Caller new_caller;
  new_caller.name = "NEW CALLER";
  FileTree traced = door_installation();
  traced["tndm.cfg"] = configuration_text({{20, "D"}});
  FileTree not_found = door_installation();  // paired with a name the USERS file lacks
  not_found["TNDM.NAM"] = alias_file({alias_record("JOHN SMITH", "JOHN GONE")});
  const std::vector<std::string> before_pack{alias_record("MARY SMITH", "MARY JONES"), alias_record("", "GONE USER"),
                                             alias_record("JOHN SMITH", "JOHN DOE"), alias_record("0DD NAME", "ODD USER")};
  FileTree packing = door_installation();
  packing["TNDM.NAM"] = alias_file(before_pack);
  FileTree importing = packing;
  importing["pairs.csv"] = "record,first_name,second_name,lock_flag,allow_flag,deleted\n"
                           "1,CY,C2,N,Y,N\n2,DEE,D2,Y,N,N\n3,,GONE,N,Y,Y\n";
  FileTree door_after_stop = stopped_pack(door_installation(), "TNDM.NAM", "TNDM.BAK", before_pack, 1);
  FileTree recorder_after_stop = stopped_pack(recorder_installation(), "ALIAS.DAT", "ALIAS.BAK", before_pack, 1);
  return {
      {"DoorKnownUser", door_installation(), [] { door_program(); }, judge_door},
      {"DoorNewUser", door_installation(new_caller), [] { door_program(); }, judge_door},
      {"DoorTraced", traced, [] { door_program(); }, judge_door},
      {"DoorNotFound", not_found, [] { door_program(); }, judge_door},
      {"RecorderNewPair", recorder_installation(), recorder_program, judge_recorder},
      {"ManagerPack", packing, [] { manager_program("P\nQ\n"); }, judge_pack},
      {"CommandPackWaiting", packing, [] { manager_command_program({"pack", "--wait", "3"}); }, judge_command_pack},
      {"CommandImport", importing, [] { manager_command_program({"import", "pairs.csv"}); }, judge_command_import},
      {"DoorFinishesPack", door_after_stop, [] { door_program(); }, judge_door_finishing_pack},
      {"RecorderFinishesPack", recorder_after_stop, recorder_program, judge_recorder_finishing_pack},
  };
}

class FaultCountdown : public ::testing::TestWithParam<std::tuple<int, FaultMode>> {};

TEST_P(FaultCountdown, EveryRunFailsCleanlyAndLeavesSoundFiles) {
  auto [index, mode] = GetParam();
  count_down(scenarios()[index], mode);
}

INSTANTIATE_TEST_SUITE_P(Programs, FaultCountdown,
                         ::testing::Combine(::testing::Range(0, 10),
                                            ::testing::Values(kNoSpace, kIoError, kRefused, kStaysFull)),
                         [](const auto& info) {
                           return std::string(scenarios()[std::get<0>(info.param)].name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace tndm::testing
