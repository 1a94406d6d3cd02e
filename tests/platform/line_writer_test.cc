/*
 * Drives LineWriter over a connected Unix socket pair and checks four things: bytes arrive intact,
 * detach restores the descriptor's flags, and the caller counts as gone after a hang-up, a failed
 * write, a failed carrier check or a stall. A background std::async reader drains the caller's
 * side, so texts larger than the socket buffer can finish. Failures come from an Os table
 * installed with ScopedOs. The stall limit is counted on a SimulatedClock, so no test sleeps for
 * real.
 */
#include "platform/line/line_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "platform/os/simulated_clock.h"

namespace tndm {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// A connected socket pair: the writer sends on `line`, the caller's side is
// `caller`.
class LineWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    line = pair[0];
    caller = pair[1];
  }
  void TearDown() override {
    if (line >= 0) ::close(line);
    if (caller >= 0) ::close(caller);
  }

  // Everything the caller receives until the line's side is shut.
  std::string receive_all() {
    std::string bytes;
    char chunk[65536];
    // Stops when read returns 0 at end of stream or -1 on error, so it blocks until the line's
    // side is shut.
    for (ssize_t got; (got = ::read(caller, chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
    return bytes;
  }

  // -1 marks a descriptor already closed, so TearDown skips it.
  int line = -1;
  int caller = -1;
};

std::string every_byte(int rounds) {
  std::string text;
  for (int round = 0; round < rounds; ++round) {
    for (int byte = 0; byte < 256; ++byte) text += static_cast<char>(byte);
  }
  return text;
}

TEST_F(LineWriterTest, SendsEveryByteInOrderAndGivesTheBlockingModeBack) {
  const int flags_before = ::fcntl(line, F_GETFL);
  const std::string text = every_byte(4096);  // 1 MiB, far more than the socket holds
  // The reader must be running before send starts, or send would stall against a full socket that
  // nobody drains.
  auto received = std::async(std::launch::async, [this] { return receive_all(); });
  {
    LineWriter writer(milliseconds(10000));
    ASSERT_EQ(writer.attach(line), 0);
    EXPECT_NE(::fcntl(line, F_GETFL) & O_NONBLOCK, 0);
    writer.send(text);
    EXPECT_FALSE(writer.caller_gone());
    writer.detach();
    EXPECT_EQ(::fcntl(line, F_GETFL), flags_before);
  }
  ::shutdown(line, SHUT_WR);
  // The shutdown above is what ends the reader; without it get() would block forever.
  const std::string got = received.get();
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text) << "the bytes were changed on the way";
}

TEST_F(LineWriterTest, CallerWhoHangsUpStopsAllSending) {
  ::signal(SIGPIPE, SIG_IGN);  // as every program does first
  ::close(caller);
  caller = -1;
  LineWriter writer(milliseconds(10000));
  ASSERT_EQ(writer.attach(line), 0);
  const auto start = steady_clock::now();
  // With the peer closed and SIGPIPE ignored, the first write fails with EPIPE and send gives up
  // at once. The 5 s bound shows it did not wait out the 10 s limit.
  writer.send(std::string(1 << 20, 'x'));
  EXPECT_TRUE(writer.caller_gone());
  writer.send("more");
  EXPECT_LT(steady_clock::now() - start, milliseconds(5000));
}

TEST_F(LineWriterTest, LineThatTakesNothingForTheLimitLosesTheCaller) {
  // 4 MiB never fits the unread socket, so send has to wait out the 300 ms limit before it
  // declares the caller gone.
  LineWriter writer(milliseconds(300));
  ASSERT_EQ(writer.attach(line), 0);
  const auto start = steady_clock::now();
  writer.send(std::string(4 << 20, 'y'));  // the caller's side never reads
  const auto took = steady_clock::now() - start;
  EXPECT_TRUE(writer.caller_gone());
  EXPECT_GE(took, milliseconds(300));
  EXPECT_LT(took, milliseconds(10000));
  const auto again = steady_clock::now();
  writer.send("more");
  EXPECT_LT(steady_clock::now() - again, milliseconds(100)) << "a gone caller costs no more waiting";
}

TEST_F(LineWriterTest, CarrierCheckThatFailsSendsNothing) {
  LineWriter writer(milliseconds(10000));
  ASSERT_EQ(writer.attach(line), 0);
  // The check returning false ends the send before any byte is written, which the empty receive
  // confirms.
  writer.send("lost", [] { return false; });
  EXPECT_TRUE(writer.caller_gone());
  writer.detach();
  ::shutdown(line, SHUT_WR);
  EXPECT_EQ(receive_all(), "");
}

TEST(LineWriter, DescriptorThatIsNotOpenIsBadFileNumber) {
  LineWriter writer;
  // 987 is taken to be a descriptor that is not open. Attach returns the errno instead of
  // attaching, and send on an unattached writer just returns.
  EXPECT_EQ(writer.attach(987), EBADF);
  EXPECT_FALSE(writer.attached());
  writer.send("nothing");
}

// Failed writes of each kind a gone caller gives, through the Os table.
class FailingWrites : public Os {
 public:
  explicit FailingWrites(int error) : error_(error) {}
  ssize_t write(int, const void*, size_t) override {
    ++writes;
    errno = error_;
    return -1;
  }
  int writes = 0;

 private:
  int error_;
};

TEST_F(LineWriterTest, EveryFailedWriteIsCarrierLost) {
  for (int error : {EPIPE, ECONNRESET, EIO, ENOSPC}) {
    FailingWrites failing(error);
    LineWriter writer(milliseconds(10000));
    ASSERT_EQ(writer.attach(line), 0);
    {
      ScopedOs installed(&failing);
      writer.send("text");
      writer.send("more");
    }
    EXPECT_TRUE(writer.caller_gone()) << "errno " << error;
    // Two sends make one write: after the first failure the caller is gone, so the second send
    // writes nothing.
    EXPECT_EQ(failing.writes, 1) << "errno " << error;
  }
}

// The stall limit as the clock counts it: 60 seconds from the last byte the
// line took. At each moment of `drained` the caller's side takes everything
// waiting, which starts the count again.
TEST(LineWriterStall, SixtySecondsOfTheClockFromTheLastByteTaken) {
  struct Case {
    std::vector<milliseconds> drained;
    milliseconds gone_at;
  };
  // With no drain, the count runs from 0 and ends at 60 s. A drain at 59 s restarts it, giving 59
  // + 60 = 119 s. Drains at 10 s and 69.9 s each land before the running deadline of 70 s, so the
  // last one gives 69.9 + 60 = 129.9 s.
  const Case cases[] = {
      {{}, seconds(60)},
      {{seconds(59)}, seconds(119)},
      {{seconds(10), milliseconds(69900)}, milliseconds(129900)},
  };
  const auto started = steady_clock::now();
  for (const Case& c : cases) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const int caller = pair[1];
    SimulatedClock clock;
    for (milliseconds moment : c.drained) {
      // Runs when the simulated clock reaches the moment, emptying the caller's side without
      // blocking so the writer can push more.
      clock.at(moment, [caller] {
        char chunk[65536];
        while (::recv(caller, chunk, sizeof chunk, MSG_DONTWAIT) > 0) {
        }
      });
    }
    LineWriter writer;
    ASSERT_EQ(writer.attach(pair[0]), 0);
    set_clock(&clock);
    // 16 MiB is far more than these few drains can take, so every case ends by stall.
    writer.send(std::string(16 << 20, 'y'));
    set_clock(nullptr);
    EXPECT_TRUE(writer.caller_gone());
    EXPECT_EQ(clock.elapsed(), c.gone_at) << c.drained.size() << " drains";
    writer.detach();
    ::close(pair[0]);
    ::close(pair[1]);
  }
  EXPECT_LT(steady_clock::now() - started, seconds(5)) << "the writer slept for real";
}

}  // namespace
}  // namespace tndm
