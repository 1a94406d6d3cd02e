#include "platform/end_restores.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/restore_at_end.h"
#include "support/child_process.h"

namespace tndm {
namespace {

using testing::ChildProcess;
using testing::kOutputCollected;

void say_screen_restored() { (void)::write(STDOUT_FILENO, "screen restored\n", 16); }

// Two restores registered from two places, as the manager's terminal and the
// caller's line register theirs: every way the program ends runs both.
TEST(EndRestores, EveryEndRunsEveryRestoreRegistered) {
  const struct {
    const char* end;
    int signal_number;  // 0: exit()
  } ends[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"exit", 0}};
  for (const auto& end : ends) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int line = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    ::termios found{};
    ASSERT_EQ(::tcgetattr(line, &found), 0);

    ChildProcess child({.standard = kOutputCollected}, [&] {
      add_end_restore(say_screen_restored);
      restore_terminal_at_end(line, found);
      ::termios raw = found;
      ::cfmakeraw(&raw);
      ::tcsetattr(line, TCSANOW, &raw);
      if (end.signal_number == 0) std::exit(0);
      ::raise(end.signal_number);
      std::exit(3);  // not reached: the signal ends the child
    });
    const auto run = child.wait(10);
    EXPECT_EQ(run.exit_code, end.signal_number == 0 ? 0 : 128 + end.signal_number) << end.end;
    EXPECT_EQ(run.output, "screen restored\n") << end.end;
    ::termios after{};
    ASSERT_EQ(::tcgetattr(line, &after), 0);
    EXPECT_EQ(after.c_lflag, found.c_lflag) << end.end << ": the line was left raw";
    EXPECT_EQ(after.c_oflag, found.c_oflag) << end.end;
    ::close(line);
    ::close(master);
  }
}

}  // namespace
}  // namespace tndm
