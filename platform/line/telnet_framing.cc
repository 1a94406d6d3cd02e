#include "platform/line/telnet_framing.h"

namespace tndm {

std::string telnet_framed(std::string_view bytes) {
  std::string framed;
  framed.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char byte = bytes[i];
    framed += byte;
    if (byte == '\xFF') framed += '\xFF';
    // Each text is sent whole, so a CR at its end has no LF after it.
    if (byte == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) framed += '\0';
  }
  return framed;
}

}  // namespace tndm
