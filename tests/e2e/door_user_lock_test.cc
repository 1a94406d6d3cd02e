// The door's read, change and write of the caller's USERS record waits for
// another node's lock on that record and keeps the other node's change.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "door_fixture.h"

namespace tndm::testing {
namespace {

class DoorUserLock : public DoorTest {};

bool lock_record(int fd, short type, off_t record) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = (record - 1) * 400;
  lock.l_len = 400;
  return ::fcntl(fd, F_SETLK, &lock) == 0;
}

TEST_F(DoorUserLock, ChangeOfAnotherNodeUnderItsLockIsKept) {
  // Another node of the second board holds JOHN DOE's record (record 3), as a
  // board under a DOS emulator does while it rewrites a record.
  int other_node = ::open((dir / "PCB2/USERS").c_str(), O_RDWR);
  ASSERT_GE(other_node, 0);
  ASSERT_TRUE(lock_record(other_node, F_WRLCK, 3));

  ProgramRun result;
  std::thread door([&] { result = run(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string found = log_lines({kStatus1, status2("JOHN DOE")});
  while (file("PCB1/CALLERS") != found && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (file("PCB1/CALLERS") != found) {
    lock_record(other_node, F_UNLCK, 3);
    door.join();
    ::close(other_node);
    FAIL() << "the door did not reach its USERS search: " << result.output;
  }

  // The door has found the record and waits; the other node rewrites it whole.
  std::string record(400, '\0');
  ASSERT_EQ(::pread(other_node, record.data(), 400, 800), 400);
  EXPECT_EQ(record.substr(93, 5), "08:00") << "the door wrote without the lock";
  put(record, 30, "OTHER NODE");
  ASSERT_EQ(::pwrite(other_node, record.data(), 400, 800), 400);
  lock_record(other_node, F_UNLCK, 3);
  door.join();
  ::close(other_node);

  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string expected = users_file(users);
  put(expected, 800 + 30, "OTHER NODE");
  put(expected, 800 + 88, kToday);
  put(expected, 800 + 94, "09:04");
  put(expected, 800 + 116, std::string(8, '\0'));
  put(expected, 800 + 184, std::string(2, '\0'));
  EXPECT_EQ(file("PCB2/USERS"), expected);
  EXPECT_EQ(file("PCB1/CALLERS"), log_lines({kStatus1, status2("JOHN DOE"), kStatus4}));
}

}  // namespace
}  // namespace tndm::testing
