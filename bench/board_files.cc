/*
 * Writes the benchmark installation's files from the tests' record builders, each record going to
 * disk as soon as it is built, and edits files in place between runs. open_for_writing, patch_file
 * and cut_file stop the process with status 2 and a perror message when a file cannot be opened or
 * changed, so a benchmark never goes on with a half-built board.
 */
#include "board_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tndm::bench {
namespace {

FILE* open_for_writing(const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::perror(path.c_str());
    // Status 2 is the code the benchmarks use for a failed setup, apart from 1 for a figure over
    // its limit.
    std::exit(2);
  }
  return out;
}

void write_bytes(FILE* out, const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out); }

}  // namespace

std::string user_record_bytes(const std::string& name) {
  testing::User user{name};
  // Eight zero bytes in the downloaded-today field, so every record starts with nothing
  // downloaded.
  user.bytes_down_today = std::string(8, '\0');
  return testing::user_record(user, std::string(400, ' '));
}

void write_users(const std::string& path, long records, const std::string& last_name) {
  FILE* out = open_for_writing(path);
  // The SYSOP test comes first, so with `records` equal to 1 the only record is SYSOP and
  // `last_name` is never written.
  for (long n = 1; n <= records; ++n)
    write_bytes(out, user_record_bytes(n == 1 ? "SYSOP" : n == records ? last_name : "USER " + std::to_string(n)));
  std::fclose(out);
}

void write_aliases(const std::string& path, long pairs, const std::string& last_first,
                   const std::string& last_second) {
  FILE* out = open_for_writing(path);
  write_bytes(out, testing::alias_head_records());
  // With `pairs` of 0, only the head records are written. With 3, the file holds CALLER 1, CALLER
  // 2 and then `last_first` -> `last_second`.
  for (long n = 1; n <= pairs; ++n)
    write_bytes(out, n == pairs ? alias_record(last_first, last_second)
                                : alias_record("CALLER " + std::to_string(n), "USER " + std::to_string(n)));
  std::fclose(out);
}

void write_door_info(const std::string& path, const std::string& name) {
  testing::Caller caller;
  caller.name = name;
  write_file(path, testing::pcboard_sys(caller, std::string(128, ' ')));
}

void write_configuration(const std::string& path, const std::string& dir) {
  // Each pair is a configuration line number and the path written on it, with every file placed in
  // `dir`.
  write_file(path, testing::configuration_text({{1, dir + "/PCB1.SYS"},
                                                {3, dir + "/PCB2.SYS"},
                                                {4, dir + "/USERS"},
                                                {5, dir + "/PWRD"},
                                                {6, dir + "/CALLERS"},
                                                {7, dir + "/NOTFOUND.FLG"},
                                                {9, dir + "/NEWUSER.FLG"},
                                                {12, dir + "/TNDM.NAM"},
                                                {17, dir + "/FIRSTCAL.FLG"}}));
}

void patch_file(const std::string& path, long offset, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY);
  // pwrite changes only the bytes at `offset` and leaves the file offset alone. A short write
  // fails just like an open error. Without O_CREAT, a missing file stops the benchmark.
  if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), offset) != static_cast<ssize_t>(bytes.size())) {
    std::perror(path.c_str());
    std::exit(2);
  }
  ::close(fd);
}

void cut_file(const std::string& path, long length) {
  // O_CREAT makes a missing file; ftruncate empties it with length 0, or pads it with zero bytes
  // when `length` is past its end.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd < 0 || ::ftruncate(fd, length) != 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
  ::close(fd);
}

}  // namespace tndm::bench
