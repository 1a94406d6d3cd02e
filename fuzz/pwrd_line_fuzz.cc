// The PWRD line reader on every line of any file.
#include "common/board/pwrd_line.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndm::fuzz::run_on_file(data, size, [](const std::string& path) {
    using namespace tndm;
    open_pwrd(path, 2);
    while (!at_end_of_file(2)) {
      try {
        read_pwrd_line(read_line(2));
      } catch (const RunError&) {  // a number outside 16 bits
      }
    }
  });
  return 0;
}
