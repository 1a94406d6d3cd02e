// Fuzz inputs reach the runtime as files, the way the programs meet them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tndm::fuzz {

// Writes the input to this process's scratch file, runs `work` on its path,
// accepts the runtime's reported errors (RunError), then closes every channel.
// Anything else (a crash, a sanitizer report, another exception) is a finding.
void run_on_file(const uint8_t* data, size_t size, void (*work)(const std::string& path));

}  // namespace tndm::fuzz
