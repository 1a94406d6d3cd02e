/*
 * Holds PCBOARD.SYS as one byte image, reads and writes fields in it by 1-based position and
 * width, and loads or stores the file whole.
 */
#include "common/board/door_info.h"

#include "common/runtime/file_access.h"
#include "common/runtime/text.h"

namespace tndm {

std::string DoorInfo::text(FieldPlace field) const { return substring(image, field.position, field.width); }

int16_t DoorInfo::integer(FieldPlace field) const { return int16_from_bytes(text(field)); }

void DoorInfo::set_text(FieldPlace field, std::string_view value) {
  // Padding first makes the new value cover the whole field: "2400" in port_speed becomes "2400 ",
  // leaving no trace of an older "38400".
  overwrite_text(image, field.position, field.width, pad_right(value, field.width));
}

void DoorInfo::set_integer(FieldPlace field, int16_t value) {
  overwrite_text(image, field.position, field.width, int16_to_bytes(value));
}

DoorInfo load_door_info(std::string_view path, int channel) {
  open_file(path, channel, FileKind::byte, Access::read, Sharing::shared);
  DoorInfo info;
  // The whole file is read in one piece, so bytes the suite never touches are carried through
  // unchanged.
  info.image = read_bytes(channel, file_length(channel));
  close_file(channel);
  return info;
}

void store_door_info(std::string_view path, int channel, const DoorInfo& info) {
  open_file(path, channel, FileKind::byte, Access::write, Sharing::none);
  // Nothing cuts the file afterwards, so a file longer than the image keeps its tail.
  write_bytes(channel, info.image);
  close_file(channel);
}

}  // namespace tndm
