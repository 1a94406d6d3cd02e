// The sample installation of examples/ behind real host software, as a sysop
// sets it up from the README: socat, a telnet daemon, systemd's socket
// activation and a DOOR32.SYS host each start the node script for two callers
// at once, each caller gets his own node and exactly his bytes, and every
// node's session runs the door, the second board and, after a new user, the
// recorder. A caller who hangs up mid-display still leaves a whole run.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>

#include <filesystem>
#include <future>

#include "link_fixture.h"
#include "support/test_files.h"

namespace tndm::testing {
namespace {

constexpr const char* kSocat = "/usr/bin/socat";
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kTelnetDaemon = "/usr/sbin/telnetd";
constexpr const char* kTelnet = "/usr/bin/telnet";
constexpr const char* kSocketActivate = "/usr/bin/systemd-socket-activate";

// A port on 127.0.0.1 that nothing listens on now.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A caller's client: connects (trying again while the host starts), reads to
// the end, writes the bytes on standard output.
constexpr const char* kClient = R"(
import socket, sys, time
for attempt in range(100):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=60)
        break
    except OSError:
        time.sleep(0.1)
data = b""
while True:
    chunk = s.recv(65536)
    if not chunk:
        break
    data += chunk
sys.stdout.buffer.write(data)
)";

// A door host that hands its door the caller's socket through a DOOR32.SYS
// file: for each of two connections it writes one naming the socket's handle
// and starts the node script with it (and with the socket as its standard
// output, where the second board writes).
constexpr const char* kDoor32Host = R"(
import os, socket, subprocess, sys
script, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(2)
sessions = []
for number in (1, 2):
    connection, _ = listener.accept()
    path = os.path.join(folder, "DOOR32-%d.SYS" % number)
    with open(path, "w") as f:
        f.write("2\r\n%d\r\nHost\r\n" % connection.fileno())
    environment = dict(os.environ, TNDM_CALLER="door32:" + path)
    sessions.append(subprocess.Popen([script], env=environment, pass_fds=[connection.fileno()],
                                     stdin=subprocess.DEVNULL, stdout=connection.fileno()))
    connection.close()
for session in sessions:
    session.wait()
)";

const std::string kBatch = "C:\\PCB2\\BOARD.BAT /C:7 /ERR";
// JOHN Q PUBLIC on node 1 has his pair; SAM NEWMAN on node 2 comes as a new
// user, is shown the new-user display, registers on the second board and is
// recorded.
const std::string kKnownCaller = "Loading Tandemidentity at The Second Board\r\n[The Second Board, a stand-in] " +
                                 kBatch + "\r\nWelcome back, JOHNNY PUBLIC\r\n";
const std::string kNewUserDisplay =
    "\r\nWelcome to the Second Board!\r\nYou will be asked to register as a new user.\r\n"
    "Please answer the questions that follow.\r\n";
const std::string kNewCaller = "Loading Tandemidentity at The Second Board" + kNewUserDisplay +
                               "\r\n[The Second Board, a stand-in] " + kBatch +
                               "\r\nRegistered as a new user: SAM NEWMAN\r\n";

bool has_programs(std::initializer_list<const char*> programs, std::string& missing) {
  for (const char* program : programs) {
    if (!file_exists(program)) {
      missing = std::string(program) + " is missing: run scripts/install-deps --tests";
      return false;
    }
  }
  return true;
}

class NodeRecipes : public ::testing::Test {
 protected:
  NodeRecipes() {
    std::filesystem::copy(std::string(TNDM_SOURCE_DIR) + "/examples", dir.path(),
                          std::filesystem::copy_options::recursive);
    // A telnet daemon passes on no environment: the settings are in node.conf.
    // Each session's second board waits until both nodes are taken, so that
    // the two callers are on at once.
    write_file(dir / "node.conf",
               "TNDM_BIN=" + std::string(TNDM_BIN_DIR) + "\n"
               "SECOND_BOARD='\"$TNDM_DRIVE_C/second-board.sh\"; touch ../on.$TNDM_NODE; n=0;"
               " until [ -e ../on.1 ] && [ -e ../on.2 ] || [ $n -ge 300 ]; do sleep 0.1; n=$((n + 1)); done'\n");
    log_before = file_text("PCB2/CALLERS");
  }

  std::string file_text(const std::string& name) const { return read_file(dir / name); }

  // Every session ended: each node's lock is free (within `seconds`).
  bool nodes_free(int seconds = 60) const {
    return wait_until(
        [&] {
          for (const char* node : {"NODE1", "NODE2"}) {
            const int fd = ::open((dir / node + std::string("/node.lock")).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;  // never taken
            const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (!free) return false;
          }
          return true;
        },
        seconds);
  }

  // What the two callers received, in either order, and what each node's
  // session left behind: its hand-off, its log, the recorded pair.
  void expect_two_sessions(const std::string& recipe, std::string first, std::string second,
                           const std::string& link = "stdio") {
    if (first > second) std::swap(first, second);
    const auto expected = std::minmax(kKnownCaller, kNewCaller);
    EXPECT_EQ(first, expected.first) << recipe;
    EXPECT_EQ(second, expected.second) << recipe;
    ASSERT_TRUE(nodes_free()) << recipe;
    for (const char* node : {"NODE1", "NODE2"}) {
      EXPECT_EQ(file_text(std::string(node) + "/tndm$.bat"), kBatch + "\r\n") << recipe << " " << node;
      const std::string log = file_text(std::string(node) + "/node.log");
      EXPECT_NE(log.find("-- door ended with 0"), std::string::npos) << recipe << " " << node << ":\n" << log;
      EXPECT_NE(log.find("Loading Tandemidentity at The Second Board\n"), std::string::npos)
          << recipe << " " << node << ": the door's screen is in the node's log";
    }
    EXPECT_FALSE(file_exists(dir / "NODE2/NEWUSER.FLG")) << recipe << ": the session removes the flag";
    const std::string pairs = file_text("PCB2/TNDM.NAM");
    EXPECT_EQ(pairs.substr(pairs.size() - 52), name25("SAM NEWMAN") + name25("SAM NEWMAN") + "NN") << recipe;
    expect_whole_log(recipe, {"      Opened COM port " + link + " as 1", "      User Logged in as: JOHNNY PUBLIC",
                              "      User Not Listed in TNDM.NAM - New User"});
  }

  // The CALLERS log is whole (every line 62 characters and CR LF) and the
  // lines added since the test began hold `texts`.
  void expect_whole_log(const std::string& what, const std::vector<std::string>& texts) {
    const std::string log = file_text("PCB2/CALLERS");
    ASSERT_EQ(log.size() % 64, 0u) << what;
    for (size_t end = 64; end <= log.size(); end += 64) EXPECT_EQ(log.substr(end - 2, 2), "\r\n") << what;
    const std::string added = log.substr(log_before.size());
    for (const std::string& text : texts)
      EXPECT_NE(added.find(padded(text, 62) + "\r\n"), std::string::npos) << what << ": " << text;
  }

  // Two raw clients at once on `port`.
  void call_twice(const std::string& recipe, const std::string& port, const std::string& link = "stdio") {
    auto caller = [&] { return run_program(kPython, {"-c", kClient, port}, dir.path()).output; };
    auto first = std::async(std::launch::async, caller);
    auto second = std::async(std::launch::async, caller);
    expect_two_sessions(recipe, first.get(), second.get(), link);
  }

  ChildProcess host(const std::string& program, const std::vector<std::string>& arguments) {
    return ChildProcess({.directory = dir.path(),
                         .environment = {"TNDM_BIN=" + std::string(TNDM_BIN_DIR), "TNDM_DRIVE_C=" + dir.path()},
                         .own_process_group = true},
                        program, arguments);
  }

  ScratchDir dir;
  std::string log_before;
};

TEST_F(NodeRecipes, Socat) {
  std::string missing;
  if (!has_programs({kSocat, kPython}, missing)) GTEST_SKIP() << missing;
  const std::string port = std::to_string(free_port());
  ChildProcess socat = host(kSocat, {"TCP-LISTEN:" + port + ",bind=127.0.0.1,reuseaddr,fork",
                                     "EXEC:" + dir / "node.sh" + ",pty,raw,echo=0"});
  call_twice("socat", port);
}

TEST_F(NodeRecipes, SystemdSocketActivation) {
  std::string missing;
  if (!has_programs({kSocketActivate, kPython}, missing)) GTEST_SKIP() << missing;
  // The units as shipped: one service per connection, the caller on its
  // standard input and output.
  const std::string socket_unit = file_text("tndm-node.socket");
  const std::string service_unit = file_text("tndm-node@.service");
  for (const char* line : {"Accept=yes\n", "ListenStream=2323\n"})
    EXPECT_NE(socket_unit.find(line), std::string::npos) << line;
  for (const char* line : {"StandardInput=socket\n", "StandardOutput=socket\n", "ExecStart=/srv/bbs/node.sh\n"})
    EXPECT_NE(service_unit.find(line), std::string::npos) << line;
  const std::string port = std::to_string(free_port());
  ChildProcess activation =
      host(kSocketActivate, {"--accept", "--inetd", "--listen=127.0.0.1:" + port, dir / "node.sh"});
  call_twice("systemd socket activation", port);
}

TEST_F(NodeRecipes, Door32Host) {
  std::string missing;
  if (!has_programs({kPython}, missing)) GTEST_SKIP() << missing;
  const std::string port = std::to_string(free_port());
  ChildProcess door_host = host(kPython, {"-c", kDoor32Host, dir / "node.sh", port, dir.path()});
  call_twice("DOOR32.SYS host", port, "door32");
  EXPECT_EQ(door_host.wait(30).exit_code, 0);
}

// Holds node `node`'s lock while it lives, as a session on it would.
struct NodeTaken {
  NodeTaken(const std::string& installation, int node)
      : fd(::open((installation + "/NODE" + std::to_string(node) + "/node.lock").c_str(),
                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) {
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  ~NodeTaken() { ::close(fd); }
  int fd;
};

TEST_F(NodeRecipes, SessionTakesTheFirstFreeNodeAndACrashLetsItGo) {
  write_file(dir / "node.conf", "TNDM_BIN=" + std::string(TNDM_BIN_DIR) + "\n");
  const auto session = [&] { return run_program(dir / "node.sh", {}, dir.path(), {"TNDM_DRIVE_C=" + dir.path()}); };
  {
    NodeTaken first(dir.path(), 1);
    const ProgramRun run = session();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, kNewCaller) << "node 2 and its caller";
    NodeTaken second(dir.path(), 2);
    const ProgramRun busy = session();
    EXPECT_EQ(busy.exit_code, 1);
    EXPECT_EQ(busy.output, "All nodes are busy. Please call again later.\r\n");
  }
  // A session killed while its second board runs: the node is free again.
  write_file(dir / "node.conf", "TNDM_BIN=" + std::string(TNDM_BIN_DIR) + "\nSECOND_BOARD='sleep 60'\n");
  ChildProcess crashing({.directory = dir.path(), .environment = {"TNDM_DRIVE_C=" + dir.path()}, .own_process_group = true},
                        dir / "node.sh", {});
  ASSERT_TRUE(wait_until([&] { return file_text("NODE1/node.log").find("-- door ended") != std::string::npos; }));
  EXPECT_FALSE(nodes_free(1)) << "the session holds node 1";
  crashing.kill();
  crashing.wait(10);
  EXPECT_TRUE(nodes_free(5));
}

// A real telnet client through a telnet daemon that socat starts for each
// connection. The client prints its own lines first; what follows them is
// what the caller got (the daemon's option bytes aside: NULs it sends before
// the session's first byte).
std::string telnet_session_bytes(const std::string& output) {
  const std::string banner = "Escape character is '^]'.\n";
  const auto start = output.find(banner);
  if (start == std::string::npos) return "<no banner>" + output;
  std::string bytes = output.substr(start + banner.size());
  return bytes.substr(std::min(bytes.find_first_not_of('\0'), bytes.size()));
}

class NodeBehindTelnetDaemon : public NodeRecipes {
 protected:
  void SetUp() override {
    std::string missing;
    if (!has_programs({kSocat, kTelnetDaemon, kTelnet}, missing)) GTEST_SKIP() << missing;
  }

  // socat starts the telnet daemon for each connection, `login` as its login
  // program.
  void start_daemon(const std::string& login) {
    port = std::to_string(free_port());
    daemon = std::make_unique<ChildProcess>(host(kSocat, {"TCP-LISTEN:" + port + ",bind=127.0.0.1,reuseaddr,fork",
                                                          "EXEC:" + std::string(kTelnetDaemon) + " -h -E " + login}));
    // It is up once something listens on its port (a telnet client tries once).
    const auto listening = [&] {
      return run_program(kSocat, {"-u", "/dev/null", "TCP:127.0.0.1:" + port}, dir.path()).exit_code == 0;
    };
    ASSERT_TRUE(wait_until(listening, 10));
  }

  // A telnet client whose keyboard stays silent until the test ends.
  std::unique_ptr<ChildProcess> telnet_client(int keyboard, int screen = kCollected) {
    return std::make_unique<ChildProcess>(
        ChildSetup{.directory = dir.path(), .standard = {keyboard, screen, kNull}}, kTelnet,
        std::vector<std::string>{"127.0.0.1", port});
  }

  std::string port;
  std::unique_ptr<ChildProcess> daemon;
};

TEST_F(NodeBehindTelnetDaemon, TwoCallersAtOnce) {
  start_daemon(dir / "node.sh");
  int keyboard[2];
  ASSERT_EQ(::pipe(keyboard), 0);
  auto first = telnet_client(keyboard[0]);
  auto second = telnet_client(keyboard[0]);
  const ProgramRun one = first->wait(60), two = second->wait(60);
  ::close(keyboard[0]);
  ::close(keyboard[1]);
  expect_two_sessions("telnet daemon", telnet_session_bytes(one.output), telnet_session_bytes(two.output));
}

// The new user, alone on node 1 (his display takes four seconds), hangs up
// when it has begun: behind the node script, whose shell notes the hang-up,
// and with the door itself as the daemon's login program, which gets the
// hang-up signal first hand (its standard error the caller's pty too: its
// screen goes to TNDM_SCREEN).
TEST_F(NodeBehindTelnetDaemon, CallerWhoHangsUpMidDisplayLeavesAWholeRun) {
  std::filesystem::copy_file(dir / "NODE2/PCBOARD.SYS", dir / "NODE1/PCBOARD.SYS",
                             std::filesystem::copy_options::overwrite_existing);
  write_file(dir / "node.conf", "TNDM_BIN=" + std::string(TNDM_BIN_DIR) + "\n");
  write_file(dir / "door-login.sh", "#!/bin/sh\ncd '" + dir / "NODE1" + "' && TNDM_CALLER=stdio TNDM_DRIVE_C='" +
                                        dir.path() + "' TNDM_SCREEN=screen.log exec '" + TNDM_BIN_DIR +
                                        "/tndm' TNDM.CFG\n");
  std::filesystem::permissions(dir / "door-login.sh", std::filesystem::perms::owner_all);
  for (const std::string login : {"node.sh", "door-login.sh"}) {
    start_daemon(dir / login);
    std::filesystem::remove(dir / "NODE1/tndm$.bat");
    // He is new again: no pair recorded by the last round.
    std::filesystem::copy_file(std::string(TNDM_SOURCE_DIR) + "/examples/PCB2/TNDM.NAM", dir / "PCB2/TNDM.NAM",
                               std::filesystem::copy_options::overwrite_existing);
    int keyboard[2], screen[2];
    ASSERT_EQ(::pipe(keyboard), 0);
    ASSERT_EQ(::pipe(screen), 0);
    auto client = telnet_client(keyboard[0], screen[1]);
    ::close(screen[1]);
    {
      Collector caller(screen[0]);
      ASSERT_TRUE(wait_until([&] { return caller.size() > 100; }, 30)) << login << ": the display did not begin";
      client->kill();  // he hangs up mid-display
      client->wait(10);
      const std::string received = telnet_session_bytes(caller.stop());
      EXPECT_EQ(kNewCaller.substr(0, received.size()), received) << login;
      EXPECT_LT(received.size(), (kLoading + kNewUserDisplay).size()) << login << ": he hung up mid-display";
    }
    for (int fd : {screen[0], keyboard[0], keyboard[1]}) ::close(fd);
    // The run goes on to its hand-off.
    ASSERT_TRUE(wait_until([&] { return file_exists(dir / "NODE1/tndm$.bat"); }, 30)) << login;
    ASSERT_TRUE(nodes_free()) << login;
    EXPECT_EQ(file_text("NODE1/tndm$.bat"), kBatch + "\r\n") << login;
    if (login == "node.sh") {
      EXPECT_NE(file_text("NODE1/node.log").find("-- door ended with 0\n"), std::string::npos) << file_text("NODE1/node.log");
      EXPECT_NE(file_text("NODE1/node.log").find("-- the caller hung up\n"), std::string::npos);
    } else {
      EXPECT_EQ(file_text("NODE1/screen.log"),
                "Loading Tandemidentity at The Second Board\n\nWelcome to the Second Board!\n"
                "You will be asked to register as a new user.\nPlease answer the questions that follow.\n")
          << "the door's whole screen, none of it to the caller";
    }
    expect_whole_log(login, {"      Opened COM port stdio as 1", "      User Not Listed in TNDM.NAM - New User"});
    log_before = file_text("PCB2/CALLERS");
    daemon.reset();
  }
}

}  // namespace
}  // namespace tndm::testing
