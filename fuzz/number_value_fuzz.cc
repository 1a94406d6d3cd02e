// Text to number, and the rounding into 16 bits.
#include <string_view>

#include "common/runtime/run_error.h"
#include "common/runtime/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = tndm::number_value(text);
  try {
    tndm::to_integer(value);
  } catch (const tndm::RunError&) {
  }
  return 0;
}
