// Reading every record of any alias file, one past the end included.
#include "common/alias/alias_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndm::fuzz::run_on_file(data, size, [](const std::string& path) {
    tndm::AliasFile alias;
    alias.open(path, 3);
    for (long n = 1; n <= alias.record_count() + 1; ++n) {
      tndm::AliasRecord record = alias.read_record(n);
      if (record.first_name.size() != 25 || record.second_name.size() != 25) __builtin_trap();
    }
  });
  return 0;
}
