/*
 * Tests the channel file layer: argument checks and their error numbers, missing files by kind,
 * records and bytes past the end, line and number reading, full-disk failures through an Os
 * replaced with ScopedOs, DOS-style names, and the sharing, append and exclusive locks between
 * processes made with fork. Child processes report their results through exit codes read by
 * waitpid.
 */
#include "common/runtime/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "common/runtime/run_error.h"
#include "platform/os/os.h"
#include "support/run_error_testing.h"
#include "support/test_files.h"

namespace tndm {
namespace {

using testing::error_of;

using testing::file_exists;
using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

using FileAccessTest = testing::RuntimeTest;

TEST_F(FileAccessTest, OpenChecksArgumentsInOrder) {
  write_file("F", "x");
  // Channels run from 1 to below 256: both 0 and 256 give 52, as an empty name does.
  EXPECT_EQ(error_of([] { open_file("F", 256, FileKind::byte); }), 52);
  EXPECT_EQ(error_of([] { open_file("", 1, FileKind::byte); }), 52);
  EXPECT_EQ(error_of([] { open_file("F", 0, FileKind::byte); }), 52);
  EXPECT_EQ(error_of([] { open_file("F", 1, FileKind::record, Access::read, Sharing::shared, 0); }), 5);
  open_file("F", 1, FileKind::byte, Access::read, Sharing::shared);
  // Channel 1 is now open as a byte file, so a second open on it gives 55, and reading a line from
  // it, a text operation, gives 54.
  EXPECT_EQ(error_of([] { open_file("F", 1, FileKind::byte); }), 55);
  EXPECT_EQ(error_of([] { file_length(2); }), 52);
  EXPECT_EQ(error_of([] { read_line(1); }), 54);
}

TEST_F(FileAccessTest, MissingFilesByKind) {
  // A text-input open of a missing file does not create it, unlike the byte open below.
  EXPECT_EQ(error_of([] { open_file("NONE", 1, FileKind::text_input, Access::read, Sharing::shared); }), 53);
  EXPECT_FALSE(file_exists("NONE"));
  EXPECT_EQ(error_of([] { open_file("nodir/F", 1, FileKind::text_input); }), 76);
  EXPECT_EQ(error_of([] { open_file("nodir/F", 1, FileKind::record); }), 76);
  EXPECT_EQ(error_of([] { open_file(".", 1, FileKind::text_input); }), 75);

  // A byte open of a missing file creates it empty, and a zero-length read returns nothing.
  open_file("EMPTY", 1, FileKind::byte, Access::read, Sharing::shared);
  EXPECT_EQ(file_length(1), 0);
  EXPECT_EQ(read_bytes(1, 0), "");
  close_file(1);
  EXPECT_EQ(read_file("EMPTY"), "");
}

TEST_F(FileAccessTest, TextOutputEmptiesTheFile) {
  write_file("OUT", "old contents");
  // A text-output open empties the file even when nothing is then written.
  open_file("OUT", 1, FileKind::text_output, Access::unspecified, Sharing::shared);
  close_file(1);
  EXPECT_EQ(read_file("OUT"), "");

  write_file("OUT", "a much longer old contents");
  open_file("OUT", 1, FileKind::text_output);
  write_line(1, "C:\\PCB2 /LOCALON");
  // write_line adds CR LF, so the 16-character line makes 18 bytes, and nothing of the longer old
  // contents is left.
  EXPECT_EQ(file_length(1), 18);
  close_file(1);
  EXPECT_EQ(read_file("OUT"), "C:\\PCB2 /LOCALON\r\n");
}

TEST_F(FileAccessTest, RecordsReadAndWrite) {
  write_file("R", "AAAABBBBCCCC");
  // Four-byte records: 12 bytes give 3. The first fetch_next_record after the open reads record 1,
  // and fetch_record_view of record 2 returns the bytes the second sequential fetch already read.
  open_file("R", 1, FileKind::record, Access::read_write, Sharing::shared, 4);
  EXPECT_EQ(count_records(file_length(1), 4), 3);
  fetch_next_record(1);
  EXPECT_EQ(record_buffer(1), "AAAA");
  fetch_next_record(1);
  EXPECT_EQ(fetch_record_view(1, 2), "BBBB");
  // Record 5 lies past the end and reads as zeros. Records 0 and -1 are refused with 63.
  fetch_record(1, 5);
  EXPECT_EQ(record_buffer(1), std::string(4, '\0'));
  EXPECT_EQ(error_of([] { fetch_record(1, 0); }), 63);
  EXPECT_EQ(error_of([] { store_record_bytes(1, -1, "x"); }), 63);

  // Stores are fitted to the 4-byte record: a short one is blank-filled and a long one cut. A
  // sequential fetch after record 1 sees the store just made to record 2.
  store_record_bytes(1, 2, "Bxy");  // blank-filled to the record length
  fetch_record(1, 1);
  fetch_next_record(1);
  EXPECT_EQ(record_buffer(1), "Bxy ");  // reads back its own store
  store_record_bytes(1, 3, "Zxy and more");  // cut to the record length
  EXPECT_EQ(record_buffer(1), "Zxy ");
  // Storing record 5 of a 12-byte file extends it to 5 × 4 = 20 bytes.
  store_record_bytes(1, 5, "Zxy ");
  close_file(1);
  EXPECT_EQ(read_file("R").substr(0, 12), "AAAABxy Zxy ");
  EXPECT_EQ(read_file("R").size(), 20u);
}

TEST_F(FileAccessTest, SequentialFetchesSeeAWholeFile) {
  std::string bytes;
  // Each record is filled with a letter that changes from one record to the next, so a read-ahead
  // that slipped by a record would show the wrong letter.
  for (int n = 1; n <= 3000; ++n) bytes += std::string(52, static_cast<char>('A' + n % 26));
  write_file("BIG", bytes);
  open_file("BIG", 1, FileKind::record, Access::read_write, Sharing::shared, 52);
  for (int n = 1; n <= 3000; ++n) {
    fetch_record(1, n);
    ASSERT_EQ(record_buffer(1), std::string(52, static_cast<char>('A' + n % 26))) << "record " << n;
  }
  // A store inside the read-ahead is seen by the next sequential fetch.
  fetch_record(1, 10);
  store_record_bytes(1, 12, "changed");
  fetch_record(1, 11);
  fetch_next_record(1);
  EXPECT_EQ(record_buffer(1).substr(0, 7), "changed");
}

TEST(CountRecordsTest, HalvesGoToEven) {
  struct Case {
    long length, record_length, count;
  } cases[] = {{130, 52, 2}, {182, 52, 4}, {181, 52, 3}, {234, 52, 4}, {235, 52, 5}, {0, 52, 0},
               {1000, 400, 2}, {1400, 400, 4}, {1300, 400, 3}, {2200, 400, 6}, {1800, 400, 4}};
  // The count is length divided by record length, with halves rounded to even: 130/52 = 2.5 gives
  // 2, 182/52 = 3.5 gives 4, 234/52 = 4.5 gives 4, and 2200/400 = 5.5 gives 6.
  for (const auto& c : cases)
    EXPECT_EQ(count_records(c.length, c.record_length), c.count) << c.length << "/" << c.record_length;
}

TEST_F(FileAccessTest, BytesPastTheEndReadAsZero) {
  // Reading 5 bytes of a 3-byte file gives two zero bytes and still moves the position to 5. The
  // write then lands at offset 5, and the gap is stored as zeros.
  write_file("B", "abc");
  open_file("B", 1, FileKind::byte, Access::read_write, Sharing::shared);
  EXPECT_EQ(read_bytes(1, 5), std::string("abc\0\0", 5));
  write_bytes(1, "Z");
  close_file(1);
  EXPECT_EQ(read_file("B"), std::string("abc\0\0Z", 6));
}

// Writes `bytes`, reads lines until read_line fails, and returns the lines read. The failure's
// number goes to *error when it is asked for.
std::vector<std::string> lines_of(const std::string& bytes, int* error = nullptr) {
  write_file("T", bytes);
  open_file("T", 1, FileKind::text_input, Access::read, Sharing::shared);
  std::vector<std::string> lines;
  int number = error_of([&] {
    for (;;) lines.push_back(read_line(1));
  });
  if (error) *error = number;
  close_file(1);
  return lines;
}

TEST_F(FileAccessTest, LineEnds) {
  using Lines = std::vector<std::string>;
  int error = 0;
  // CR LF, a lone LF and a lone CR each end a line, so "\n\r" yields an empty line. The unended
  // "D" still counts, and the read after it fails with 62.
  EXPECT_EQ(lines_of("AB\r\n\r\nC\nD", &error), (Lines{"AB", "", "C", "D"}));
  EXPECT_EQ(error, 62);
  // Byte 26 ends the text: nothing after it is read.
  EXPECT_EQ(lines_of("X\r\x1AY\r\n"), (Lines{"X"}));
  EXPECT_EQ(lines_of("A\rB\n\rC"), (Lines{"A", "B", "", "C"}));
  // A NUL byte is dropped from the line.
  EXPECT_EQ(lines_of(std::string("N\0UL\r\n", 6)), (Lines{"NUL"}));
  EXPECT_EQ(lines_of(""), Lines{});
  // 32767 characters is still a line; 32768 fails with 5.
  EXPECT_EQ(lines_of(std::string(32767, 'x') + "\n" + "y").size(), 2u);
  lines_of(std::string(32768, 'x'), &error);
  EXPECT_EQ(error, 5);
}

TEST_F(FileAccessTest, NumberItems) {
  // Numbers are split at commas and line ends, with blanks ignored. -3.5 rounds to -4, and 99999
  // overflows with 6. After that the file is at its end, and a further read gives 62.
  write_file("N", "  12 ,7\r\n-3.5\n\r\n99999\n");
  open_file("N", 1, FileKind::text_input);
  EXPECT_EQ(read_number_item(1), 12);
  EXPECT_EQ(read_number_item(1), 7);
  EXPECT_EQ(read_number_item(1), -4);
  EXPECT_EQ(read_number_item(1), 0);  // an empty line holds no number
  EXPECT_EQ(error_of([] { read_number_item(1); }), 6);
  EXPECT_TRUE(at_end_of_file(1));
  EXPECT_EQ(error_of([] { read_number_item(1); }), 62);
}

// Makes pwrite fail the way a full disk does.
class FullDisk : public Os {
 public:
  ssize_t pwrite(int, const void*, size_t, off_t) override {
    errno = ENOSPC;
    return -1;
  }
};

// A failed record store closes its channel at once. The text output's line fails only when close
// writes it out, and that close still leaves the channel closed.
TEST_F(FileAccessTest, FullDiskClosesTheChannel) {
  FullDisk full;
  open_file("R", 1, FileKind::record, Access::read_write, Sharing::shared, 4);
  open_file("T", 2, FileKind::text_output, Access::unspecified, Sharing::shared);
  // FullDisk is put in place only after both opens, so only the writes fail.
  ScopedOs installed(&full);
  EXPECT_EQ(error_of([] { store_record_bytes(1, 1, "abcd"); }), 61);
  EXPECT_FALSE(channel_is_open(1));
  write_line(2, "text");
  EXPECT_EQ(error_of([] { close_file(2); }), 61);
  EXPECT_FALSE(channel_is_open(2));
}

// Path parts match in any case, and a backslash separates directories. A drive letter maps to the
// directory in TNDM_DRIVE_C, and a new file goes into the existing directory, named as written.
// Without the variable, the drive path cannot be found: 76.
TEST_F(FileAccessTest, DosNamesIgnoreCaseAndUseDrives) {
  ::mkdir("Boards", 0777);
  write_file("Boards/Tndm.Cfg", "line\r\n");
  open_file("boards\\TNDM.CFG", 1, FileKind::text_input);
  EXPECT_EQ(read_line(1), "line");
  close_file(1);

  ::setenv("TNDM_DRIVE_C", dir.path().c_str(), 1);
  open_file("c:\\BOARDS\\tndm.cfg", 1, FileKind::text_input);
  close_file(1);
  open_file("C:\\boards\\NEW.DAT", 1, FileKind::byte);  // created under the name as written
  close_file(1);
  EXPECT_TRUE(file_exists("Boards/NEW.DAT"));
  ::unsetenv("TNDM_DRIVE_C");
  EXPECT_EQ(error_of([] { open_file("C:\\BOARDS\\TNDM.CFG", 1, FileKind::text_input); }), 76);
}

TEST_F(FileAccessTest, BlanksAtTheEndOfANameAreNotPartOfIt) {
  write_file("F", "line\r\n");
  open_file("F  ", 1, FileKind::text_input);
  EXPECT_EQ(read_line(1), "line");
  // Trailing blanks are cut before the name is used, so the file created is NEW.DAT.
  open_file("NEW.DAT ", 2, FileKind::byte, Access::write);
  write_bytes(2, "x");
  close_file(1);
  close_file(2);
  EXPECT_EQ(read_file("NEW.DAT"), "x");
  EXPECT_FALSE(file_exists("NEW.DAT "));
  // Nothing is left of a name of blanks.
  EXPECT_EQ(error_of([] { open_file("  ", 1, FileKind::byte); }), error::bad_file_name_or_number);
}

// Runs `child` in another process (another program of the suite), which
// reports its result through its exit code.
int in_other_process(auto&& child) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(child());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The child's return value becomes its exit status, of which WEXITSTATUS keeps only the low 8
  // bits; the error numbers tested here fit in them.
  return WEXITSTATUS(status);
}

// The pack's emptying open, as another program would make it.
int empty_on_channel_9() {
  // Gives 0 when the open and close both succeed, and the error number otherwise.
  return error_of([] {
    open_file("ALIAS", 9, FileKind::text_output);
    close_file(9);
  });
}

TEST_F(FileAccessTest, NoSharingClauseIsRefusedWhileAnotherProgramHasTheFile) {
  // Every shared open holds the file, the write-only ones (the CALLERS log,
  // a text output) through a second descriptor that its close lets go.
  struct Case {
    const char* name;
    FileKind kind;
    Access access;
  } cases[] = {{"record, read and write", FileKind::record, Access::read_write},
               {"record, write only", FileKind::record, Access::write},
               {"byte, read only", FileKind::byte, Access::read},
               {"text output", FileKind::text_output, Access::unspecified}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for each case, since the previous case's emptying open left the file empty.
    write_file("ALIAS", "x");
    // While channel 1 holds the file, another process's emptying open is refused with 70, but its
    // shared open succeeds. Once channel 1 closes, the emptying open goes through.
    open_file("ALIAS", 1, c.kind, c.access, Sharing::shared, 52);
    EXPECT_EQ(in_other_process(empty_on_channel_9), 70);
    EXPECT_EQ(in_other_process([] {
                return error_of([] { open_file("ALIAS", 9, FileKind::record, Access::read_write, Sharing::shared); });
              }),
              0);
    close_file(1);
    EXPECT_EQ(in_other_process(empty_on_channel_9), 0);
    EXPECT_EQ(read_file("ALIAS"), "");
  }
}

// The sharing lock, the append lock and a record lock lie on bytes of their
// own: while one program holds the file exclusively, another still takes the
// append lock and a board's record lock at once, as it could not if any of
// them covered the whole file.
TEST_F(FileAccessTest, SharingAppendAndRecordLocksNeverMeet) {
  // Channel 1 holds USERS exclusively. The child must still take the append lock and an fcntl
  // write lock on bytes 400 to 799 without failing.
  write_file("USERS", std::string(800, 'u'));
  open_file("USERS", 1, FileKind::byte, Access::write, Sharing::none);
  EXPECT_EQ(in_other_process([] {
              const auto start = std::chrono::steady_clock::now();
              int error = error_of([] { AppendLock append("USERS"); });
              int fd = ::open("USERS", O_RDWR);
              struct flock record {};
              record.l_type = F_WRLCK;
              record.l_whence = SEEK_SET;
              record.l_start = 400;
              record.l_len = 400;
              if (error == 0 && ::fcntl(fd, F_SETLK, &record) != 0) error = errno;
              // A lock granted only after waiting would still succeed, so taking more than 2
              // seconds is turned into a failure, -1.
              if (error == 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) error = -1;
              return error;
            }),
            0);
  close_file(1);
}

// A hold kept past close lets its holder reopen the file shared at once, while another program's
// shared open waits until release.
TEST_F(FileAccessTest, ExclusiveHoldKeepsOthersOutUntilReleased) {
  write_file("ALIAS", std::string(104, 'A'));
  open_file("ALIAS", 1, FileKind::text_output);
  ExclusiveHold hold = keep_exclusive_hold(1);
  close_file(1);
  // Reopened shared by the holder itself at once.
  open_file("ALIAS", 1, FileKind::record, Access::read_write, Sharing::shared, 52);
  // The text-output open emptied the file, so the reopened record channel sees length 0.
  EXPECT_EQ(file_length(1), 0);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  pid_t pid = ::fork();
  // The child's open waits for the release. By then the parent has stored one 52-byte record,
  // which is the length the child must see.
  if (pid == 0) {
    // Another program's shared open waits for the hold, then sees the rewrite.
    ::close(pipe_fds[1]);
    open_file("ALIAS", 9, FileKind::record, Access::read, Sharing::shared, 52);
    char done;
    ::_exit(::read(pipe_fds[0], &done, 1) == 1 && file_length(9) == 52 ? 0 : 1);
  }
  ::close(pipe_fds[0]);
  ::usleep(200 * 1000);
  // Made after the pause, while the child is waiting in its open, so the child can only see it
  // after the release.
  store_record_bytes(1, 1, "pair");
  ASSERT_EQ(::write(pipe_fds[1], "x", 1), 1);
  // release gives 0, and only after it can the child's open finish.
  EXPECT_EQ(hold.release(), 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // And no exclusive open gets past the shared hold the channel took on release.
  EXPECT_EQ(in_other_process(empty_on_channel_9), 70);
}

}  // namespace
}  // namespace tndm
