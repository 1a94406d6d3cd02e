// Telnet framing of any bytes, sent in pieces of any size: a telnet client
// reading what went out finds no command and no broken line end, and sees
// exactly the bytes that were sent.
#include <string>
#include <string_view>

#include "platform/line/recording_caller_line.h"
#include "platform/line/telnet_framing.h"

namespace {

// The bytes a telnet client shows for `framed`; traps on a lone 0xFF (the
// start of a command) and on a CR followed by neither LF nor NUL.
std::string as_client_reads(std::string_view framed) {
  std::string shown;
  for (size_t i = 0; i < framed.size(); ++i) {
    const char byte = framed[i];
    const char next = i + 1 < framed.size() ? framed[i + 1] : 'x';
    if (byte == '\xFF') {
      if (next != '\xFF') __builtin_trap();
      ++i;
    } else if (byte == '\r') {
      if (next == '\0') ++i;
      else if (next != '\n') __builtin_trap();
    }
    shown += byte;
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte sets the size of the pieces the rest is sent in.
  const size_t piece = data[0] % 16 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto recording = std::make_unique<tndm::RecordingCallerLine>();
  tndm::RecordingCallerLine& sent = *recording;
  tndm::TelnetFraming framing(std::move(recording));
  for (size_t at = 0; at < bytes.size(); at += piece) framing.transmit(bytes.substr(at, piece));
  std::string shown;
  for (const std::string& text : sent.transmits) shown += as_client_reads(text);
  if (shown != bytes) __builtin_trap();
  return 0;
}
