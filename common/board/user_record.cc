/*
 * Opens the USERS file as 400-byte records and fetches, searches for and writes back whole
 * records.
 */
#include "common/board/user_record.h"

#include "common/runtime/file_access.h"

namespace tndm {

long open_users(std::string_view path, int channel, Access access) {
  open_file(path, channel, FileKind::record, access, Sharing::shared, kUserRecordLength);
  // The record count is derived from the file's length at the time it is opened.
  return count_records(file_length(channel), kUserRecordLength);
}

UserRecord read_user(int channel, long n) {
  fetch_record(channel, n);
  // The fetched bytes are taken from the channel's record buffer into the returned record.
  return {record_buffer(channel)};
}

long find_user_name(int channel, long first, long last, std::string_view name) {
  // A search on the user_name field only.
  return find_record(channel, first, last, {{user_field::user_name, name}});
}

void write_user(int channel, long n, const UserRecord& record) {
  store_record_bytes(channel, n, record.bytes);
}

}  // namespace tndm
