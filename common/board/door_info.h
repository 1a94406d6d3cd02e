// PCBOARD.SYS, the board's door information file, held whole as one byte
// string the length of the file. Only the fields below are read or written;
// every other byte is carried through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/runtime/field_place.h"

namespace tndm {

// The fields the suite touches.
namespace door_field {
inline constexpr FieldPlace error_corrected{10, 2};   // "-1" on an error-corrected line
inline constexpr FieldPlace port_speed{14, 5};        // "38400", "2400 "
inline constexpr FieldPlace connect_speed{19, 5};     // "Local" at the console
inline constexpr FieldPlace record_number{24, 2};     // 2-byte integer
inline constexpr FieldPlace given_name{26, 15};
inline constexpr FieldPlace logon_time{57, 5};        // HH:MM
inline constexpr FieldPlace download_limit{64, 2};    // 2-byte integer, K bytes
inline constexpr FieldPlace conference{66, 1};
inline constexpr FieldPlace full_name{85, 25};
inline constexpr FieldPlace com_port{126, 1};         // "0": no port
inline constexpr FieldPlace conference_word{143, 2};  // only in a file longer than 144 bytes
}  // namespace door_field

struct DoorInfo {
  std::string image;

  // The field's bytes (shorter, or empty, where the image ends first).
  std::string text(FieldPlace field) const;
  // record_number and the like; an image too short for both bytes: error 5.
  int16_t integer(FieldPlace field) const;
  // Puts `value` blank-filled or cut to the field's width, in place; the
  // image's length never changes. A position past the image's end: error 5.
  void set_text(FieldPlace field, std::string_view value);
  void set_integer(FieldPlace field, int16_t value);
};

// Reads the whole file (byte kind, read access, shared) on `channel`; a
// missing file is created empty and gives an empty image.
DoorInfo load_door_info(std::string_view path, int channel);

// Writes the image from the file's first byte (byte kind, write access, no
// sharing clause; a missing file is created). A longer file keeps its tail.
void store_door_info(std::string_view path, int channel, const DoorInfo& info);

}  // namespace tndm
