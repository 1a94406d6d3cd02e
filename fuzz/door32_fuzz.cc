// Reading any DOOR32.SYS: a line it names is consistent, and the file's
// channel is free again afterwards.
#include "common/runtime/file_access.h"
#include "door/caller_line/door32_link.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndm::fuzz::run_on_file(data, size, [](const std::string& path) {
    using tndm::Door32Line;
    const Door32Line line = tndm::read_door32(path, 1);
    if (tndm::channel_is_open(1)) __builtin_trap();
    switch (line.kind) {
      case Door32Line::Kind::none:
      case Door32Line::Kind::standard_io:
        if (line.fd != -1) __builtin_trap();
        break;
      case Door32Line::Kind::descriptor:
        if (line.fd < 0) __builtin_trap();
        break;
    }
  });
  return 0;
}
