/*
 * Hands each fuzz input to a target as a file at one scratch path per process, built once by a
 * function-local static whose destructor removes the file when the process exits.
 */
#include "fuzz_file.h"

#include <unistd.h>

#include <cstdio>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"

namespace tndm::fuzz {

namespace {

// The scratch file, removed when the fuzzer ends the process.
struct ScratchFile {
  std::string path = "/tmp/tndm-fuzz-" + std::to_string(::getpid());
  ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

void run_on_file(const uint8_t* data, size_t size, void (*work)(const std::string& path)) {
  static const ScratchFile scratch;
  const std::string& path = scratch.path;
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  try {
    work(path);
  } catch (const RunError&) {
  }
  // Closing runs even after a failed target, so no channel stays open into the next input.
  try {
    close_all_files();
  } catch (const RunError&) {
  }
}

}  // namespace tndm::fuzz
