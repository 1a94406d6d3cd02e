#include "board_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/alias_file.h"
#include "common/text.h"
#include "common/user_record.h"

namespace tndm::bench {
namespace {

void put(std::string& image, long position, std::string_view value) {
  image.replace(position - 1, value.size(), value);
}

FILE* open_for_writing(const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::perror(path.c_str());
    std::exit(2);
  }
  return out;
}

}  // namespace

std::string name25(const std::string& name) { return pad_right(name, kNameLength); }

std::string user_record_bytes(const std::string& name) {
  std::string record(kUserRecordLength, ' ');
  put(record, 1, name25(name));
  put(record, 88, "240304");
  put(record, 94, "08:00");
  record[107] = 20;  // security level
  put(record, 116, std::string(8, '\0'));
  put(record, 184, int16_to_bytes(45));
  put(record, 186, "000000");
  record[191] = 10;  // expired level
  return record;
}

void write_users(const std::string& path, long records, const std::string& last_name) {
  FILE* out = open_for_writing(path);
  for (long n = 1; n <= records; ++n) {
    std::string name = n == 1 ? "SYSOP" : n == records ? last_name : "USER " + std::to_string(n);
    std::string record = user_record_bytes(name);
    std::fwrite(record.data(), 1, record.size(), out);
  }
  std::fclose(out);
}

void write_aliases(const std::string& path, long pairs, const std::string& last_first,
                   const std::string& last_second) {
  FILE* out = open_for_writing(path);
  for (int n = 0; n < kHeadRecords; ++n) std::fputs(head_record_text().c_str(), out);
  for (long n = 1; n <= pairs; ++n) {
    AliasRecord pair = n == pairs ? AliasRecord{last_first, last_second}
                                  : AliasRecord{"CALLER " + std::to_string(n), "USER " + std::to_string(n)};
    std::fputs(pair.to_bytes().c_str(), out);
  }
  std::fclose(out);
}

void write_door_info(const std::string& path, const std::string& name) {
  std::string image(128, ' ');
  put(image, 10, "-1");
  put(image, 14, "38400");
  put(image, 19, "Local");
  put(image, 24, int16_to_bytes(7));
  put(image, 57, "09:04");
  put(image, 85, name25(name));
  image[125] = '0';  // no port
  write_file(path, image);
}

void write_configuration(const std::string& path, const std::string& dir) {
  const std::string lines[23] = {
      dir + "/PCB1.SYS", "", dir + "/PCB2.SYS", dir + "/USERS", dir + "/PWRD", dir + "/CALLERS",
      dir + "/NOTFOUND.FLG", "", dir + "/NEWUSER.FLG", "", "CALL PCB2.BAT", dir + "/TNDM.NAM",
      "Y", "", "Y", "", dir + "/FIRSTCAL.FLG", "N", "N", "N", "COM2", "The Second Board", "0"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  write_file(path, text);
}

void patch_file(const std::string& path, long offset, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), offset) != static_cast<ssize_t>(bytes.size())) {
    std::perror(path.c_str());
    std::exit(2);
  }
  ::close(fd);
}

void cut_file(const std::string& path, long length) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd < 0 || ::ftruncate(fd, length) != 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
  ::close(fd);
}

}  // namespace tndm::bench
