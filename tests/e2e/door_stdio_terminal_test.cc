// A standard I/O caller on a pty: the door sets the terminal raw while it
// sends and gives back the exact settings it found, however it ends. A
// hang-up is a lost carrier: the door sends nothing more and ends its run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>

#include "link_fixture.h"

namespace tndm::testing {
namespace {

class DoorStdioTerminal : public DoorLinkTest {};

TEST_F(DoorStdioTerminal, RawWhileRunningAndGivenBackAtEveryEnd) {
  const struct {
    const char* ending;
    std::string display;  // "" : the display file is missing
    int signal_number;  // 0: none
    int exit_code;
    std::string received;  // for SIGHUP, what he gets at most
  } cases[] = {
      {"normal end", kDisplay, 0, 0, kReceived},
      {"error exit", "", 0, 0, kLoading},
      {"SIGTERM", kDisplay, SIGTERM, 128 + SIGTERM, ""},
      {"SIGHUP", kDisplay, SIGHUP, 0, kReceived},
  };
  for (const auto& c : cases) {
    Pty pty;
    termios board = pty.settings();
    board.c_oflag |= OPOST | ONLCR;
    board.c_lflag |= ECHO | ICANON | ISIG;
    ASSERT_EQ(::tcsetattr(pty.device_side, TCSANOW, &board), 0);
    board = pty.settings();
    write("PCB1/CALLERS", "");
    std::filesystem::remove(dir / "NEWUSER.TXT");
    if (!c.display.empty()) write("NEWUSER.TXT", c.display);

    Collector caller(pty.master);
    auto door = start({"TNDM_CALLER=stdio"}, {pty.device_side, pty.device_side, -1});
    ASSERT_TRUE(wait_until([&] { return caller.size() >= kLoading.size(); })) << c.ending;
    if (!c.display.empty()) {  // else the door may have ended already
      const termios running = pty.settings();
      EXPECT_EQ(running.c_lflag & (ECHO | ICANON | ISIG), 0u) << c.ending;
      EXPECT_EQ(running.c_oflag & OPOST, 0u) << c.ending;
      // He types ahead for the second board while the door pauses.
      ASSERT_EQ(::write(pty.master, "keys\n", 5), 5);
    }
    if (c.signal_number != 0) door->signal(c.signal_number);
    EXPECT_EQ(door->wait(60).exit_code, c.exit_code) << c.ending;

    EXPECT_TRUE(wait_until([&] { return same_settings(pty.settings(), board); }, 2))
        << c.ending << ": the terminal was not given back";
    const std::string received = caller.stop();
    if (c.signal_number == SIGHUP) {
      EXPECT_EQ(c.received.substr(0, received.size()), received) << c.ending;
      EXPECT_LT(received.size(), c.received.size()) << c.ending << ": the door went on sending";
      expect_handed_on(c.ending);
    } else if (c.exit_code == 0) {
      EXPECT_EQ(received, c.received) << c.ending;
      int pending = 0;
      ::ioctl(pty.device_side, FIONREAD, &pending);
      if (!c.display.empty()) {
        EXPECT_EQ(pending, 5) << c.ending << ": the pauses took the keys typed";
      }
    } else {
      EXPECT_EQ(received.substr(0, kLoading.size()), kLoading) << c.ending;
    }
  }
}

}  // namespace
}  // namespace tndm::testing
