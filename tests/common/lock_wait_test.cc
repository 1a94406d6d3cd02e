// The waits of the file runtime, on a simulated clock: while another program
// holds what a program wants, it waits 10 seconds and then reports 70; when
// the other lets go within them, it goes on at that moment. Nothing here
// sleeps: the clock moves only as the waits ask.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/alias/pack_marker.h"
#include "common/alias/pack_repair.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/files/region_lock.h"
#include "platform/os/simulated_clock.h"
#include "support/board_builders.h"
#include "support/run_error_testing.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::alias_file;
using testing::alias_head_records;
using testing::alias_record;
using testing::error_of;
using testing::hold_shared_as_another_program;
using testing::read_file;
using testing::write_file;

// What another program holds, taken when the case starts; the function it
// gives back lets go of it.
using Holding = std::function<std::function<void()>()>;

// A board under a DOS emulator, a process of its own, holding USERS record 2
// (bytes 400 to 799) until it is let go.
std::function<void()> board_holding_record_2() {
  int release[2];
  int held[2];
  if (::pipe(release) != 0 || ::pipe(held) != 0) return [] {};
  const pid_t board = ::fork();
  if (board == 0) {
    ::close(release[1]);
    ::close(held[0]);
    const int fd = ::open("USERS", O_RDWR);
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    record.l_start = 400;
    record.l_len = 400;
    const char taken = ::fcntl(fd, F_SETLK, &record) == 0 ? 'y' : 'n';
    (void)!::write(held[1], &taken, 1);
    char go;
    (void)!::read(release[0], &go, 1);
    ::_exit(0);
  }
  ::close(release[0]);
  ::close(held[1]);
  char taken = 'n';
  EXPECT_EQ(::read(held[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y') << "the board could not take its record lock";
  ::close(held[0]);
  return [board, release = release[1]] {
    ::close(release);
    ::waitpid(board, nullptr, 0);
  };
}

// Another program's descriptor of `path` holding it open, shared.
std::function<void()> program_sharing(const char* path) {
  const int fd = ::open(path, O_RDWR);
  EXPECT_TRUE(hold_shared_as_another_program(fd));
  return [fd] { ::close(fd); };
}

// Another program's descriptor of `path` holding it exclusively, as an open
// with no sharing clause holds it.
std::function<void()> program_holding_exclusively(const char* path) {
  const int fd = ::open(path, O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareLockOffset;
  lock.l_len = 1;
  EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  return [fd] { ::close(fd); };
}

struct Case {
  const char* what;
  Holding holding;
  std::function<void()> wait;  // what waits for the other program
  std::function<void()> check_after_release = [] {};
};

const std::string kBackup = alias_file({alias_record("ANN", "A2"), alias_record("BOB", "B2")});

std::vector<Case> cases() {
  return {
      {"a shared open while another program has the file exclusively",
       [] { return program_holding_exclusively("USERS"); },
       [] { open_file("USERS", 1, FileKind::record, Access::read, Sharing::shared, 400); }},
      {"an append lock another program holds",
       [] {
         auto other = std::make_shared<AppendLock>("USERS");
         return [other]() mutable { other.reset(); };
       },
       [] { AppendLock append("USERS"); }},
      {"a record lock a board holds",
       [] { return board_holding_record_2(); },
       [] {
         open_file("USERS", 1, FileKind::record, Access::read_write, Sharing::shared, 400);
         RecordLock lock(1, 2);
       }},
      {"the repair of a stopped pack while a program has not yet closed the alias file",
       [] {
         write_file("ALIAS", alias_head_records());
         write_file("ALIAS.BAK", kBackup);
         make_pack_marker("ALIAS", MarkedChange::restore);
         return program_sharing("ALIAS");
       },
       [] { finish_interrupted_pack("ALIAS", 1); },
       [] {
         EXPECT_EQ(read_file("ALIAS"), kBackup);
         EXPECT_FALSE(pack_marker_present("ALIAS"));
       }},
  };
}

class LockWaitTest : public testing::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    write_file("USERS", std::string(800, 'u'));
    set_clock(&clock);
  }
  void TearDown() override {
    set_clock(nullptr);
    RuntimeTest::TearDown();
  }

  SimulatedClock clock;
};

TEST_F(LockWaitTest, WaitsTenSecondsThenReportsSeventy) {
  const auto started = std::chrono::steady_clock::now();
  for (const Case& c : cases()) {
    const auto let_go = c.holding();
    const milliseconds before = clock.elapsed();
    EXPECT_EQ(error_of(c.wait), error::permission_denied) << c.what;
    EXPECT_EQ(clock.elapsed() - before, seconds(10)) << c.what;
    close_all_files();
    let_go();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(5)) << "the waits slept for real";
  EXPECT_TRUE(pack_marker_present("ALIAS")) << "a repair that could not be made is left for the next program";
}

TEST_F(LockWaitTest, GoesOnTheMomentTheOtherProgramLetsGo) {
  for (const Case& c : cases()) {
    const milliseconds before = clock.elapsed();
    clock.at(before + seconds(4), c.holding());
    EXPECT_EQ(error_of(c.wait), 0) << c.what;
    EXPECT_EQ(clock.elapsed() - before, seconds(4)) << c.what;
    c.check_after_release();
    close_all_files();
  }
}

}  // namespace
}  // namespace tndm
