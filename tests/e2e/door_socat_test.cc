// Real programs end to end, as a Linux host runs the door: socat listens on
// 127.0.0.1 and starts the node script of examples/ for each connection; a
// caller's client (a few lines of Python's socket) connects and must receive
// the loading text and the display file's bytes exactly.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>

#include "link_fixture.h"

namespace tndm::testing {
namespace {

constexpr const char* kSocat = "/usr/bin/socat";
constexpr const char* kPython = "/usr/bin/python3";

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

// Connects (trying again while socat starts), reads to the end, writes the
// bytes on standard output.
constexpr const char* kClient = R"(
import socket, sys, time
for attempt in range(100):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=30)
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

class DoorUnderSocat : public DoorLinkTest {};

TEST_F(DoorUnderSocat, CallerOverTcpGetsTheLoadingTextAndTheDisplayBytes) {
  for (const char* program : {kSocat, kPython}) {
    if (!file_exists(program)) GTEST_SKIP() << program << " is missing: run scripts/install-deps";
  }
  write("node.sh", read_file(std::string(TNDM_SOURCE_DIR) + "/examples/node.sh"));
  std::filesystem::permissions(dir / "node.sh", std::filesystem::perms::owner_all);
  const std::string port = std::to_string(free_port());
  for (const char* caller_end : {"pty,raw,echo=0", "pipes"}) {
    write("PCB1/CALLERS", "");
    std::string exec = "EXEC:" + dir / "node.sh";
    if (std::string(caller_end) != "pipes") exec += std::string(",") + caller_end;
    ChildProcess socat(
        {.directory = dir.path(),
         .environment = {"TNDM_BIN=" + std::string(TNDM_BIN_DIR), "TNDM_DRIVE_C=" + dir.path()},
         .own_process_group = true},
        kSocat, {"TCP-LISTEN:" + port + ",bind=127.0.0.1,reuseaddr", exec});
    ProgramRun client = run_program(kPython, {"-c", kClient, port}, dir.path());
    EXPECT_EQ(socat.wait(30).exit_code, 0) << caller_end;
    EXPECT_EQ(client.output, kReceived) << caller_end;
    const std::string log = file("PCB1/CALLERS");
    EXPECT_EQ(log.substr(log.size() < 128 ? 0 : log.size() - 128),
              log_lines({status10("COM2", 1), kStatus3}))
        << caller_end;
    EXPECT_EQ(file("tndm$.bat"), "CALL PCB2.BAT /C:7 /ERR\r\n") << caller_end;
  }
}

}  // namespace
}  // namespace tndm::testing
