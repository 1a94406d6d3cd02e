// Choosing the caller's line from any TNDM_CALLER and TNDM_TELNET values
// (the input up to its first NUL, then up to the next): a line is always
// chosen and nothing is opened; telnet framing goes only around a socket
// link; a value that names no line fails its open with EBADF.
#include <cerrno>
#include <string_view>

#include "door/caller_line/caller_line_choice.h"
#include "door/caller_line/door32_link.h"
#include "platform/line/descriptor_link.h"
#include "platform/line/serial_kit.h"
#include "platform/line/stdio_link.h"
#include "platform/line/tcp_link.h"
#include "platform/line/telnet_framing.h"

namespace {

std::string_view next_value(std::string_view& input) {
  const size_t end = input.find('\0');
  const std::string_view value = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return value;
}

bool is_socket_link(tndm::CallerLine& port) {
  return dynamic_cast<tndm::DescriptorLink*>(&port) || dynamic_cast<tndm::Door32Link*>(&port) ||
         dynamic_cast<tndm::TcpLink*>(&port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view caller = next_value(input);
  const std::string_view telnet = next_value(input);
  tndm::ChosenLine chosen = tndm::choose_caller_line(caller, telnet, 1);
  if (!chosen.line || chosen.name != caller) __builtin_trap();
  tndm::CallerLine* link = chosen.line.get();
  if (auto* framing = dynamic_cast<tndm::TelnetFraming*>(link)) {
    link = &framing->link();
    if (telnet != "1" || !is_socket_link(*link)) __builtin_trap();
  } else if (telnet == "1" && is_socket_link(*link)) {
    __builtin_trap();
  }
  const bool serial = dynamic_cast<tndm::SerialKit*>(link) != nullptr;
  if (serial != (caller.empty() || caller[0] == '/')) __builtin_trap();
  if ((dynamic_cast<tndm::StdioLink*>(link) != nullptr) != (caller == "stdio")) __builtin_trap();
  if (!serial && !is_socket_link(*link) && caller != "stdio" && link->open() != EBADF)
    __builtin_trap();
  return 0;
}
