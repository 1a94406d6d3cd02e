// The configuration reader on any file.
#include "common/board/configuration.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndm::fuzz::run_on_file(data, size, [](const std::string& path) {
    tndm::read_configuration(path, 1, tndm::Access::read);
  });
  return 0;
}
