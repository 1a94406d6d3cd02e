#include "platform/os/end_restores.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/line/restore_at_end.h"
#include "platform/screen/text_screen.h"
#include "platform/terminal/terminal.h"
#include "support/child_process.h"

namespace tndm {
namespace {

using testing::ChildProcess;
using testing::kNull;

// A pty: the program gets the device side, the test keeps the other.
struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ADD_FAILURE() << "no pty";
    device = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    const ::winsize size{25, 80, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &size);
    ::fcntl(master, F_SETFL, O_NONBLOCK);  // what curses writes is never read
    ::tcgetattr(device, &found);
  }
  ~Pty() {
    ::close(device);
    ::close(master);
  }
  // Whether the device side is as it was found: echo, line editing, output
  // processing.
  bool as_found() const {
    ::termios now{};
    return ::tcgetattr(device, &now) == 0 && now.c_lflag == found.c_lflag && now.c_oflag == found.c_oflag &&
           now.c_iflag == found.c_iflag;
  }
  int master = -1;
  int device = -1;
  ::termios found{};
};

// The manager's full screen and a caller's line that the program set raw,
// each registered from its own place, in either order: every way the
// program ends gives back both. (Each used to put in signal handlers of its
// own, and the second replaced the first.)
TEST(EndRestores, EveryEndGivesBackBothTheScreenAndTheLine) {
  const struct {
    const char* end;
    int signal_number;  // 0: exit()
  } ends[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"exit", 0}};
  for (const bool screen_first : {true, false}) {
    for (const auto& end : ends) {
      const std::string what = std::string(end.end) + (screen_first ? ", screen first" : ", line first");
      Pty screen_pty, line_pty;
      ChildProcess child({.standard = {screen_pty.device, screen_pty.device, kNull}}, [&] {
        ::setenv("TERM", "xterm", 1);
        TextScreen screen;
        Terminal terminal(screen, 1);
        const auto take_line = [&] {
          restore_terminal_at_end(line_pty.device, line_pty.found);
          ::termios raw = line_pty.found;
          ::cfmakeraw(&raw);
          ::tcsetattr(line_pty.device, TCSANOW, &raw);
        };
        if (!screen_first) take_line();
        if (!terminal.start().empty()) std::_Exit(4);
        if (screen_first) take_line();
        if (end.signal_number == 0) std::exit(0);
        ::raise(end.signal_number);
        std::_Exit(3);  // not reached: the signal ends the child
      });
      const auto run = child.wait(10);
      EXPECT_EQ(run.exit_code, end.signal_number == 0 ? 0 : 128 + end.signal_number) << what;
      EXPECT_TRUE(screen_pty.as_found()) << what << ": the screen was left in curses' modes";
      EXPECT_TRUE(line_pty.as_found()) << what << ": the line was left raw";
    }
  }
}

}  // namespace
}  // namespace tndm
