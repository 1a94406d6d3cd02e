// The second board's USERS file: fixed 400-byte records, record 1 the sysop's.
// Only the fields below are read or written.
#pragma once

#include <string>
#include <string_view>

#include "common/runtime/field_place.h"
#include "common/runtime/file_access.h"
#include "common/runtime/text.h"

namespace tndm {

inline constexpr long kUserRecordLength = 400;

namespace user_field {
inline constexpr FieldPlace user_name{1, 25};
inline constexpr FieldPlace last_date_on{88, 6};       // YYMMDD
inline constexpr FieldPlace last_time_on{94, 5};       // HH:MM
inline constexpr FieldPlace security_level{108, 1};    // byte 0-255
inline constexpr FieldPlace bytes_down_today{116, 8};  // 8-byte real
inline constexpr FieldPlace minutes_today{184, 2};     // 2-byte integer
inline constexpr FieldPlace expiry_date{186, 6};       // YYMMDD, "000000": never
inline constexpr FieldPlace expired_level{192, 1};     // byte 0-255
}  // namespace user_field

// One 400-byte record, as fetched.
struct UserRecord {
  std::string bytes;

  std::string text(FieldPlace field) const { return bytes.substr(field.position - 1, field.width); }
  int level(FieldPlace field) const { return static_cast<unsigned char>(bytes[field.position - 1]); }
  void set_bytes(FieldPlace field, std::string_view value) {
    bytes.replace(field.position - 1, field.width, pad_right(value, field.width));
  }
};

// Opens the USERS file on `channel` as 400-byte records, shared, with
// `access` (a missing file is created empty); returns its record count.
long open_users(std::string_view path, int channel, Access access);

// Record n as it is in the file (bytes past the end read as 0x00).
UserRecord read_user(int channel, long n);
// The number of the first record from `first` to `last` whose user_name is
// `name`, all 25 bytes exactly; 0 when none is. The whole file is compared in
// the read-ahead (find_record), with its errors.
long find_user_name(int channel, long first, long last, std::string_view name);
// Writes the record back as record n.
void write_user(int channel, long n, const UserRecord& record);

}  // namespace tndm
