// A remote caller reached over the links a Linux board hands a door: the
// door runs as a new user's hand-off, sends the loading text and a display
// file, and the test collects the exact bytes the caller received.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "door_fixture.h"
#include "support/child_process.h"

namespace tndm::testing {

// Collects everything that arrives on a descriptor, in a thread of its own,
// until the descriptor ends or stop() is called (then what is still on its
// way is taken for a short while first).
class Collector {
 public:
  explicit Collector(int fd) : fd_(fd), thread_([this] { collect(); }) {}
  ~Collector() { stop(); }
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  const std::string& stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }
  // How many bytes have arrived so far.
  size_t size() const { return size_.load(); }

 private:
  void collect() {
    int quiet_rounds = 0;
    for (;;) {
      pollfd ready{fd_, POLLIN, 0};
      const int got_ready = ::poll(&ready, 1, 100);
      if (got_ready > 0) {
        char chunk[65536];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got <= 0) return;  // the end, or EIO on a pty's master when its last holder went
        bytes_.append(chunk, static_cast<size_t>(got));
        size_ = bytes_.size();
        quiet_rounds = 0;
      } else if (stopping_ && ++quiet_rounds >= 3) {
        return;
      }
    }
  }

  int fd_;
  std::string bytes_;
  std::atomic<size_t> size_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Waits up to `seconds` for `done()` to hold.
template <typename Done>
bool wait_until(Done done, int seconds = 20) {
  for (int round = 0; round < seconds * 50; ++round) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// A pseudo-terminal: the door gets its device side, the test its master.
// The test keeps a device-side descriptor too, to read the terminal's
// settings and so that the device outlives the door.
struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ADD_FAILURE() << "no pty";
    device = ::ptsname(master);
    device_side = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    ::close(device_side);
    ::close(master);
  }
  termios settings() const {
    termios now{};
    EXPECT_EQ(::tcgetattr(device_side, &now), 0);
    return now;
  }
  int master = -1;
  int device_side = -1;
  std::string device;
};

inline bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// A connected pair of sockets: the door's end (`door`) and the caller's.
struct SocketPair {
  SocketPair() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) ADD_FAILURE() << "no socketpair";
    door = pair[0];
    caller = pair[1];
  }
  ~SocketPair() {
    ::close(door);
    if (caller >= 0) ::close(caller);
  }
  int door = -1;
  int caller = -1;
};

// The bytes of the display file and what the caller must receive of them:
// 0xFF (telnet's command byte), code page 437 box characters, a CR LF line
// end and a lone CR, which ends a line as well.
inline const std::string kDisplay = "Box \xFF\xB3\xDB\xC4 line\r\nlone CR\rlast";
inline const std::string kLoading = "Loading Tandemidentity at The Second Board";
inline const std::string kReceived = kLoading + "Box \xFF\xB3\xDB\xC4 line\r\nlone CR\r\nlast\r\n";
// kReceived as a telnet client must get it: 0xFF doubled.
inline std::string telnet_framed_text() {
  return kLoading + "Box \xFF\xFF\xB3\xDB\xC4 line\r\nlone CR\r\nlast\r\n";
}
inline const std::string kScreen = kLoading + "\nBox \xFF\xB3\xDB\xC4 line\nlone CR\nlast\n";

// NEW CALLER, remote on port 1, has no pair: the door sends him the loading
// text and the new-user display (three lines, four one-second pauses) and
// hands him on as a new user.
class DoorLinkTest : public DoorTest {
 protected:
  DoorLinkTest() {
    Caller remote;
    remote.name = "NEW CALLER";
    remote.com_port = "1";
    remote.connect_speed = "28800";
    set_caller(remote);
    configure({{10, "NEWUSER.TXT"}});
    write("NEWUSER.TXT", kDisplay);
  }

  // Starts the built door on the fixed day with `standard` descriptors and
  // the `inherited` ones of the test, in a process group of its own, so that
  // a signal reaches whatever the door started as well.
  std::unique_ptr<ChildProcess> start(const std::vector<std::string>& environment, StandardDescriptors standard,
                                      const std::vector<int>& inherited = {}) {
    return std::make_unique<ChildProcess>(ChildSetup{.directory = dir.path(),
                                                     .environment = door_environment(environment),
                                                     .standard = standard,
                                                     .inherited = inherited,
                                                     .own_process_group = true},
                                          built_program("tndm"), std::vector<std::string>{});
  }

  // The hand-off and the log of a run that went to its end.
  void expect_handed_on(const std::string& what) {
    EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status10("COM2", 1), kStatus3})) << what;
    EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /C:7 /ERR\r\n") << what;
    EXPECT_EQ(file("NEWUSER.FLG"), "") << what;
  }
};

}  // namespace tndm::testing
