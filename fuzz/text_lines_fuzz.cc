// Lines and number items, read alternately, to the end of any file.
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndm::fuzz::run_on_file(data, size, [](const std::string& path) {
    using namespace tndm;
    open_file(path, 1, FileKind::text_input, Access::read, Sharing::shared);
    for (int n = 0; !at_end_of_file(1); ++n) {
      if (n % 3 == 2) {
        try {
          read_number_item(1);
        } catch (const RunError&) {  // an overflowing item; reading goes on
        }
      } else {
        read_line(1);
      }
    }
  });
  return 0;
}
