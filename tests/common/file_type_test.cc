// What the runtime opens as a file: a regular file (also through a link) or
// /dev/null. Anything else is refused with 75 at once, in every kind, and no
// open ever waits on it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/os/os.h"
#include "support/run_error_testing.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::error_of;
using testing::read_file;
using testing::write_file;

using FileTypeTest = testing::RuntimeTest;

// The error number `operation` ends with, run in a child process that has
// `seconds` for it; -1 when it did not end in time (it waited on something).
int error_within(unsigned seconds, auto&& operation) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    ::_exit(error_of(operation));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ample on a loaded machine; an open that waits waits for ever.
constexpr unsigned kPrompt = 20;

struct Opening {
  const char* what;
  FileKind kind;
  Access access;
  Sharing sharing;
};

const Opening kOpenings[] = {
    {"text input", FileKind::text_input, Access::read, Sharing::shared},
    {"text output", FileKind::text_output, Access::unspecified, Sharing::shared},
    {"record", FileKind::record, Access::read_write, Sharing::shared},
    {"byte read", FileKind::byte, Access::read, Sharing::shared},
    {"byte write", FileKind::byte, Access::write, Sharing::none},
};

void open_as(const std::string& path, const Opening& o) { open_file(path, 1, o.kind, o.access, o.sharing, 52); }

void make_socket(const char* path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the socket's name stays in the directory
}

TEST_F(FileTypeTest, WhatIsNoFileIsRefusedAtOnceInEveryKind) {
  ASSERT_EQ(::mkfifo("FIFO", 0666), 0);
  ASSERT_EQ(::symlink("FIFO", "LINK"), 0);
  ASSERT_EQ(::mkdir("DIR", 0777), 0);
  make_socket("SOCKET");
  for (const char* path : {"FIFO", "LINK", "SOCKET", "DIR", "/dev/zero", "/dev/full"}) {
    for (const Opening& o : kOpenings) {
      EXPECT_EQ(error_within(kPrompt, [&] { open_as(path, o); }), error::path_file_access_error)
          << path << " opened as " << o.what;
    }
  }
  EXPECT_EQ(read_file("DIR/x"), "<missing>");
}

// Between the look at the path and the open another program puts a FIFO
// there: the open must neither wait on it nor keep it.
class SwappedAfterTheLook : public Os {
 public:
  int stat(const char* path, struct stat* info) override {
    int result = Os::stat(path, info);
    ::unlink(path);
    ::mkfifo(path, 0666);
    return result;
  }
};

TEST_F(FileTypeTest, APathThatBecomesAFifoAfterTheLookIsRefusedToo) {
  for (const Opening& o : kOpenings) {
    write_file("F", "a file a moment ago\r\n");
    int error = error_within(kPrompt, [&] {
      SwappedAfterTheLook swapped;
      ScopedOs installed(&swapped);
      open_as("F", o);
    });
    EXPECT_EQ(error, error::path_file_access_error) << o.what;
    ::unlink("F");
  }
}

TEST_F(FileTypeTest, DevNullAndLinksToFilesAreFiles) {
  for (const Opening& o : kOpenings) {
    EXPECT_EQ(error_within(kPrompt, [&] { open_as("/dev/null", o); }), 0) << o.what;
  }
  open_file("/dev/null", 1, FileKind::text_input, Access::read, Sharing::shared);
  EXPECT_TRUE(at_end_of_file(1));
  EXPECT_EQ(error_of([] { read_line(1); }), error::input_past_end);
  open_file("/dev/null", 2, FileKind::record, Access::read_write, Sharing::shared, 4);
  EXPECT_EQ(file_length(2), 0);
  fetch_record(2, 1);
  EXPECT_EQ(record_buffer(2), std::string(4, '\0'));
  store_record_bytes(2, 1, record_buffer(2));
  close_file(1);
  close_file(2);

  write_file("REAL", "line\r\n");
  ASSERT_EQ(::symlink("REAL", "LINK"), 0);
  open_file("LINK", 1, FileKind::text_input, Access::read, Sharing::shared);
  EXPECT_EQ(read_line(1), "line");
}

}  // namespace
}  // namespace tndm
