// The door over each link a Linux board hands it its caller on: the caller
// receives exactly the bytes a serial caller would, and the sysop's screen
// lines go where the link leaves room for them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <future>

#include "link_fixture.h"

namespace tndm::testing {
namespace {

using namespace std::string_literals;

struct Pipe {
  Pipe() {
    int ends[2];
    if (::pipe(ends) != 0) ADD_FAILURE() << "no pipe";
    read_end = ends[0];
    write_end = ends[1];
  }
  ~Pipe() {
    if (read_end >= 0) ::close(read_end);
    if (write_end >= 0) ::close(write_end);
  }
  void close_write_end() {
    ::close(write_end);
    write_end = -1;
  }
  int read_end = -1;
  int write_end = -1;
};

// A listening socket on 127.0.0.1 that accepts one connection and collects
// what arrives on it.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 1) != 0)
      ADD_FAILURE() << "cannot listen";
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    received_ = std::async(std::launch::async, [this] {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) != 1) return std::string("<no connection>");
      const int connection = ::accept(fd_, nullptr, nullptr);
      std::string bytes;
      char chunk[4096];
      for (ssize_t got; (got = ::read(connection, chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
      ::close(connection);
      return bytes;
    });
  }
  ~Listener() { ::close(fd_); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Everything the door sent, once it has closed its connection.
  std::string received() { return received_.get(); }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::future<std::string> received_;
};

class DoorLinks : public DoorLinkTest {};

TEST_F(DoorLinks, StandardIoOverPipesCarriesTheBytesAndLeavesTheKeysTyped) {
  Pipe input, output, screen;
  ASSERT_EQ(::write(input.write_end, "keys", 4), 4);
  Collector caller(output.read_end), sysop(screen.read_end);
  {
    auto door = start({"TNDM_CALLER=stdio"}, {input.read_end, output.write_end, screen.write_end});
    output.close_write_end();
    screen.close_write_end();
    EXPECT_EQ(door->wait(60).exit_code, 0);
  }
  EXPECT_EQ(caller.stop(), kReceived);
  EXPECT_EQ(sysop.stop(), kScreen) << "the sysop's lines go to standard error";
  expect_handed_on("stdio");
  char keys[8] = {};
  input.close_write_end();
  EXPECT_EQ(std::string(keys, ::read(input.read_end, keys, sizeof keys)), "keys");
}

// A telnet daemon gives its login program one pty as all three standard
// descriptors; inetd-style hosts one socket. The screen must not reach the
// caller through standard error (or standard output, for an fd: link): it
// goes to TNDM_SCREEN when that names a file, else nowhere.
TEST_F(DoorLinks, ScreenNeverGoesOntoTheCallersLine) {
  const struct {
    bool terminal;
    std::string link;
    bool screen_file;
  } cases[] = {{true, "stdio", true}, {true, "fd", false}, {false, "stdio", false}, {false, "fd", true}};
  for (const auto& c : cases) {
    const std::string what = std::string(c.terminal ? "pty" : "socket") + ", " + c.link +
                             (c.screen_file ? ", TNDM_SCREEN" : ", no TNDM_SCREEN");
    write("PCB1/CALLERS", "");
    Pty pty;
    SocketPair pair;
    const int line = c.terminal ? pty.device_side : pair.door;
    if (c.terminal) {
      termios raw = pty.settings();
      ::cfmakeraw(&raw);
      ::tcsetattr(pty.device_side, TCSANOW, &raw);
    }
    Collector caller(c.terminal ? pty.master : pair.caller);
    std::vector<std::string> environment{"TNDM_CALLER=" + (c.link == "fd" ? "fd:" + std::to_string(line) : c.link)};
    if (c.screen_file) environment.push_back("TNDM_SCREEN=" + dir / "screen.log");
    auto door = start(environment, {line, line, line}, {line});
    EXPECT_EQ(door->wait(60).exit_code, 0) << what;
    EXPECT_EQ(caller.stop(), kReceived) << what;
    if (c.screen_file) {
      EXPECT_EQ(file("screen.log"), kScreen) << what;
    }
    std::filesystem::remove(dir / "screen.log");
    expect_handed_on(what);
  }
}

TEST_F(DoorLinks, InheritedSocketCarriesTheBytesAndStaysOpenForTheHost) {
  for (const bool telnet : {false, true}) {
    SocketPair line;
    Pipe screen;
    Collector caller(line.caller), sysop(screen.read_end);
    std::vector<std::string> environment{"TNDM_CALLER=fd:" + std::to_string(line.door)};
    if (telnet) environment.push_back("TNDM_TELNET=1");
    {
      auto door = start(environment, {-1, screen.write_end, screen.write_end}, {line.door});
      screen.close_write_end();
      EXPECT_EQ(door->wait(60).exit_code, 0);
    }
    // The host's socket was neither shut down nor closed: it still carries.
    ASSERT_EQ(::write(line.door, "host", 4), 4);
    const std::string received = caller.stop();
    const std::string sent = telnet ? telnet_framed_text() : kReceived;
    EXPECT_EQ(received, sent + "host") << (telnet ? "telnet framing" : "no framing");
    EXPECT_EQ(sysop.stop(), kScreen);
    expect_handed_on(telnet ? "telnet framing" : "no framing");
    write("PCB1/CALLERS", "");
  }
}

TEST_F(DoorLinks, Door32HandleOrStandardIo) {
  {
    SocketPair line;
    write("DOOR32.SYS", "2\r\n" + std::to_string(line.door) + "\r\nSynchronet\r\n");
    Collector caller(line.caller);
    auto door = start({"TNDM_CALLER=door32:door32.sys"}, {}, {line.door});
    EXPECT_EQ(door->wait(60).exit_code, 0);
    ::shutdown(line.door, SHUT_WR);
    EXPECT_EQ(caller.stop(), kReceived) << "handle";
    expect_handed_on("handle");
  }
  write("PCB1/CALLERS", "");
  {
    write("DOOR32.SYS", "2\n-1\n");
    Pipe output;
    Collector caller(output.read_end);
    auto door = start({"TNDM_CALLER=door32:DOOR32.SYS"}, {-1, output.write_end, -1});
    output.close_write_end();
    EXPECT_EQ(door->wait(60).exit_code, 0);
    EXPECT_EQ(caller.stop(), kReceived) << "handle -1";
    expect_handed_on("handle -1");
  }
}

TEST_F(DoorLinks, ConnectionToAListenerOnTheLoopback) {
  Listener listener;
  auto door = start({"TNDM_CALLER=tcp:" + listener.address(), "TNDM_TELNET=1"}, {});
  EXPECT_EQ(door->wait(60).exit_code, 0);
  EXPECT_EQ(listener.received(), telnet_framed_text());
  expect_handed_on("tcp");
}

TEST_F(DoorLinks, LineThatCannotBeReachedFailsAtTheSerialSetUp) {
  configure({{10, "NEWUSER.TXT"}, {20, "D"}});
  const struct {
    std::string caller;
    std::string error_line;
    int error;
  } cases[] = {
      {"tcp:127.0.0.1:1", "Error number  57  located at line  300 \n", 57},  // nothing listens
      {"door32:MISSING.SYS", "Error number  53  located at line  300 \n", 53},
      {"fd:987", "Error number  52  located at line  300 \n", 52},
      {"serial", "Error number  52  located at line  300 \n", 52},
  };
  for (const auto& c : cases) {
    write("PCB1/CALLERS", "");
    ProgramRun result = run({}, {"TNDM_CALLER=" + c.caller});
    EXPECT_EQ(result.exit_code, 0) << c.caller;
    EXPECT_EQ(result.output, "    Opening TNDM.CFG as: tndm.cfg\n" + c.error_line) << c.caller;
    EXPECT_EQ(file("PCB1/CALLERS"),
              log_lines({kStatus1, "   Opening First PCBOARD.SYS as: PCB1\\PCBOARD.SYS",
                         "   Lock Check set, Looking for Alias", " Opening COM 1 at 38400 via " + c.caller,
                         status10("COM2", 1), "TNDM Fatal Error " + std::to_string(c.error) + " at 300"}))
        << c.caller;
  }
}

// The door's own files take the lowest free descriptor numbers, its CALLERS
// log among them, and a forgotten "door32:" makes a path of a board file:
// neither is ever the caller's line. The run ends at the line's set-up as a
// line that names nothing does, before USERS is touched, and the log holds
// its own lines only.
TEST_F(DoorLinks, OnlyALineTheHostHandedOverIsTheCallersLine) {
  configure({{10, "NEWUSER.TXT"}, {20, "D"}});
  write("DOOR32.SYS", "2\r\n3\r\n");
  const std::string users = file("PCB2/USERS");
  for (const std::string& caller : {"fd:3"s, "door32:DOOR32.SYS"s, dir / "PCB2/USERS", dir / "PCB2"}) {
    write("PCB1/CALLERS", "");
    // Not under faketime, whose library holds descriptors of its own from
    // the start: so the configuration and then the CALLERS log take 3. The
    // log's first line holds the real time and is left out.
    ProgramRun result = run_program(built_program("tndm"), {}, dir.path(), {"TNDM_CALLER=" + caller});
    EXPECT_EQ(result.exit_code, 0) << caller;
    EXPECT_EQ(result.output, "    Opening TNDM.CFG as: tndm.cfg\nError number  52  located at line  300 \n") << caller;
    EXPECT_EQ(file("PCB1/CALLERS").substr(64),
              log_lines({"   Opening First PCBOARD.SYS as: PCB1\\PCBOARD.SYS", "   Lock Check set, Looking for Alias",
                         " Opening COM 1 at 38400 via " + caller, status10("COM2", 1), "TNDM Fatal Error 52 at 300"}))
        << caller;
    EXPECT_EQ(file("PCB2/USERS"), users) << caller;
  }
  // A number the host did hand over, but open on one of its files (a stale
  // DOOR32.SYS handle): refused the same way, USERS untouched.
  for (const std::string& caller : {"fd:9"s, "door32:DOOR32.SYS"s}) {
    write("DOOR32.SYS", "2\r\n9\r\n");
    const int host_file = ::open((dir / "PCB2/USERS").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(host_file, 0);
    Pipe output;
    Collector shown(output.read_end);
    ASSERT_EQ(::dup2(host_file, 9), 9);
    ::close(host_file);
    auto door = start({"TNDM_CALLER=" + caller}, {-1, output.write_end, output.write_end}, {9});
    ::close(9);
    output.close_write_end();
    EXPECT_EQ(door->wait(60).exit_code, 0) << caller;
    EXPECT_NE(shown.stop().find("Error number  52  located at line  300"), std::string::npos) << caller;
    EXPECT_EQ(file("PCB2/USERS"), users) << caller;
  }
  // The null device is a character device: the caller gets nothing, as at the console.
  write("PCB1/CALLERS", "");
  ProgramRun result = run({}, {"TNDM_CALLER=/dev/null"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
}

TEST_F(DoorLinks, LocalCallerKeepsTheScreenOnStandardOutput) {
  Caller local = caller;
  local.com_port = "0";
  set_caller(local);
  Pipe output, screen;
  Collector shown(output.read_end), errors(screen.read_end);
  auto door = start({"TNDM_CALLER=stdio"}, {-1, output.write_end, screen.write_end});
  output.close_write_end();
  screen.close_write_end();
  EXPECT_EQ(door->wait(60).exit_code, 0);
  EXPECT_EQ(shown.stop(), "Loading The Second Board\nBox \xFF\xB3\xDB\xC4 line\nlone CR\nlast\n");
  EXPECT_EQ(errors.stop(), "");
}

}  // namespace
}  // namespace tndm::testing
