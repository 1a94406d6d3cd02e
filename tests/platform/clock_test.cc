// The waits of the platform on a simulated clock (the pause, the connect
// limit of a TCP caller) and the time of day that moves with it. Nothing
// here sleeps.
#include "platform/os/simulated_clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/line/tcp_link.h"
#include "platform/os/pause.h"
#include "support/child_process.h"

namespace tndm {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::ChildProcess;
using testing::kCollected;

std::string text(const LocalTime& t) {
  char shown[40];
  std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d.%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.centisecond);
  return shown;
}

TEST(SimulatedClock, TimeOfDayMovesWithTheClockAcrossDaysMonthsAndYears) {
  const struct {
    LocalTime start;
    milliseconds moved;
    std::string now;
  } cases[] = {
      {{2024, 3, 5, 9, 5, 0, 0}, milliseconds(0), "2024-03-05 09:05:00.00"},
      {{2024, 3, 5, 9, 5, 0, 0}, milliseconds(61999), "2024-03-05 09:06:01.99"},
      {{2024, 3, 5, 23, 59, 59, 50}, milliseconds(700), "2024-03-06 00:00:00.20"},
      {{2024, 2, 28, 23, 0, 0, 0}, seconds(3600), "2024-02-29 00:00:00.00"},
      {{2023, 2, 28, 23, 0, 0, 0}, seconds(3600), "2023-03-01 00:00:00.00"},
      {{1999, 12, 31, 23, 59, 0, 0}, seconds(90), "2000-01-01 00:00:30.00"},
  };
  for (const auto& c : cases) {
    SimulatedClock clock(c.start);
    clock.sleep_for(c.moved);
    EXPECT_EQ(text(clock.now()), c.now) << text(c.start) << " + " << c.moved.count() << " ms";
    EXPECT_EQ(clock.elapsed(), c.moved);
  }
}

// A pseudo-terminal standing in for the sysop's keyboard.
struct Keyboard {
  Keyboard() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ADD_FAILURE() << "no pty";
    device = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Keyboard() {
    ::close(device);
    ::close(master);
  }
  int master = -1;
  int device = -1;
};

// A five-second pause with the keyboard on standard input: a key ends it at
// once and is taken; without one it lasts its five seconds. A pause that
// must not read the keyboard waits its five seconds and leaves the key.
TEST(PauseOnTheClock, KeyEndsItTheMomentItIsPressedUnlessThePauseReadsNoKeyboard) {
  const struct {
    bool reads_keyboard;
    int key_at_millis;  // -1: no key
    std::string ended;  // the clock's milliseconds when it ended, and whether a key is left
  } cases[] = {
      {true, 1500, "1500 ms, key left: no"},
      {true, -1, "5000 ms, key left: no"},
      {false, 1500, "5000 ms, key left: yes"},
  };
  for (const auto& c : cases) {
    Keyboard keyboard;
    ChildProcess pausing({.standard = {keyboard.device, kCollected, kCollected}}, [&] {
      // Raw, as a caller's terminal on standard input is kept: a key is
      // there to read at once, whether the pause reads it or not.
      termios raw{};
      ::tcgetattr(STDIN_FILENO, &raw);
      ::cfmakeraw(&raw);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      SimulatedClock clock;
      set_clock(&clock);
      set_pause_reads_keyboard(c.reads_keyboard);
      if (c.key_at_millis >= 0) {
        clock.at(milliseconds(c.key_at_millis), [&] {
          (void)!::write(keyboard.master, "k", 1);
          // The terminal hands the key on in a moment of its own.
          pollfd key{STDIN_FILENO, POLLIN, 0};
          ::poll(&key, 1, 5000);
        });
      }
      current_pause().pause_seconds(5);
      pollfd left{STDIN_FILENO, POLLIN, 0};
      std::printf("%lld ms, key left: %s", static_cast<long long>(clock.elapsed().count()),
                  ::poll(&left, 1, 0) == 1 ? "yes" : "no");
      std::exit(0);
    });
    const auto run = pausing.wait(20);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, c.ended) << "reads the keyboard: " << c.reads_keyboard << ", key at " << c.key_at_millis;
    EXPECT_LT(run.seconds, 5.0) << "the pause slept for real";
  }
}

// A listener whose queue is full drops every further attempt unanswered:
// the program's connect waits its whole limit.
TEST(ConnectLimitOnTheClock, HostThatNeverAnswersIsTimedOutAfterTenSeconds) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int queued = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  SimulatedClock clock;
  set_clock(&clock);
  const auto started = std::chrono::steady_clock::now();
  TcpLink link("127.0.0.1", std::to_string(ntohs(address.sin_port)));
  EXPECT_EQ(link.open(), ETIMEDOUT);
  set_clock(nullptr);
  EXPECT_EQ(clock.elapsed(), seconds(10));
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(5)) << "the connect waited for real";
  ::close(queued);
  ::close(listener);
}

}  // namespace
}  // namespace tndm
