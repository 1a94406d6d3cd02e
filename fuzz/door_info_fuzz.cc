// Loading any PCBOARD.SYS and reading and writing every field the door uses.
#include "common/board/door_info.h"
#include "common/runtime/run_error.h"
#include "fuzz_file.h"

// The length is taken before any write, so the check at the end compares every change against the
// image as it was loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndm::fuzz::run_on_file(data, size, [](const std::string& path) {
    using namespace tndm;
    DoorInfo info = load_door_info(path, 1);
    size_t length = info.image.size();
    for (FieldPlace field : {door_field::error_corrected, door_field::port_speed, door_field::connect_speed,
                             door_field::logon_time, door_field::full_name, door_field::com_port})
      info.text(field);
    // record_number may throw RunError on a file whose field holds no usable number; that is
    // accepted, and the writes below still run.
    try {
      info.integer(door_field::record_number);
    } catch (const RunError&) {
    }
    // One try covers all the writes: the first RunError skips the rest, but the length check after
    // it still runs.
    try {
      info.set_text(door_field::full_name, "SOME BODY");
      info.set_text(door_field::given_name, "SOME");
      info.set_integer(door_field::download_limit, 500);
      info.set_text(door_field::conference, "0");
      if (info.image.size() > 144) info.set_integer(door_field::conference_word, 0);
    } catch (const RunError&) {
    }
    if (info.image.size() != length) __builtin_trap();  // the image never changes length
  });
  return 0;
}
