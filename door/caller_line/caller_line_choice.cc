/*
 * Builds the caller's line from the TNDM_CALLER and TNDM_TELNET texts. link_for picks the bare
 * link and reports whether telnet framing may wrap it. choose_caller_line applies the framing and
 * fills in the log name and kind. When the line is a serial port, it also keeps a pointer to it as
 * the port choice. caller_line_from_environment reads both variables and moves the screen aside
 * for a stdio caller.
 */
#include "door/caller_line/caller_line_choice.h"

#include <cerrno>
#include <cstdlib>

#include "door/caller_line/door32_link.h"
#include "platform/line/descriptor_link.h"
#include "platform/line/serial_kit.h"
#include "platform/line/stdio_link.h"
#include "platform/line/tcp_link.h"
#include "platform/line/telnet_framing.h"
#include "platform/screen/console.h"

namespace tndm {
namespace {

// A TNDM_CALLER value that names no line.
class UnknownLine : public CallerLine {
 public:
  int open() override { return EBADF; }
  void transmit(std::string_view) override {}
  void close() override {}
};

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "fd:N" with N a whole number from 0; -1 otherwise.
int descriptor_number(std::string_view digits) {
  // At most nine digits keeps atoi within int range, and a sign, a blank or an empty text gives
  // -1.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return -1;
  return std::atoi(std::string(digits).c_str());
}

// A serial port: the kit is both the line and the port's choice.
std::unique_ptr<CallerLine> serial_port(std::unique_ptr<SerialKit> kit, SerialPortChoice*& choice) {
  // The pointer is taken before the kit moves into the returned line, and it remains valid for as
  // long as that line owns the kit.
  choice = kit.get();
  return kit;
}

// The link before any framing; `framable` tells whether telnet framing may go
// around it; `choice` is set for a serial port.
std::unique_ptr<CallerLine> link_for(std::string_view caller, int channel, bool& framable,
                                     SerialPortChoice*& choice) {
  framable = false;
  if (caller.empty()) return serial_port(std::make_unique<SerialKit>(), choice);
  if (caller == "stdio") return std::make_unique<StdioLink>();
  // Only a leading "/" selects a device path, so a relative path falls through to UnknownLine.
  if (caller[0] == '/') return serial_port(std::make_unique<SerialKit>(std::string(caller)), choice);
  framable = true;
  if (starts_with(caller, "fd:")) {
    const int fd = descriptor_number(caller.substr(3));
    // "fd:" followed by an invalid number falls out of the chain to UnknownLine.
    if (fd >= 0) return std::make_unique<DescriptorLink>(fd);
  } else if (starts_with(caller, "door32:") && caller.size() > 7) {
    return std::make_unique<Door32Link>(std::string(caller.substr(7)), channel);
  } else if (starts_with(caller, "tcp:")) {
    const std::string_view address = caller.substr(4);
    // The split is at the last colon, so the host may itself contain colons, and both the host and
    // the port must be non-empty: "tcp::23" and "tcp:host:" are unknown.
    const auto colon = address.rfind(':');
    if (colon != std::string_view::npos && colon > 0 && colon + 1 < address.size())
      return std::make_unique<TcpLink>(std::string(address.substr(0, colon)), std::string(address.substr(colon + 1)));
  }
  // This is reached only by a value no branch accepted, and UnknownLine is never framed.
  framable = false;
  return std::make_unique<UnknownLine>();
}

}  // namespace

ChosenLine choose_caller_line(std::string_view caller, std::string_view telnet, int channel) {
  bool framable = false;
  ChosenLine line;
  line.line = link_for(caller, channel, framable, line.serial_port);
  line.name = std::string(caller);
  if (framable && telnet == "1") line.line = std::make_unique<TelnetFraming>(std::move(line.line));
  if (framable && telnet == "1") line.kind = "telnet";
  else if (!caller.empty() && caller[0] != '/') line.kind = std::string(caller.substr(0, caller.find(':')));
  return line;
}

ChosenLine caller_line_from_environment(int channel) {
  const char* caller = std::getenv("TNDM_CALLER");
  const char* telnet = std::getenv("TNDM_TELNET");
  // An unset variable is treated as empty, so an unset TNDM_CALLER selects the default serial
  // port.
  ChosenLine line = choose_caller_line(caller ? caller : "", telnet ? telnet : "", channel);
  if (line.name == "stdio") screen_beside_standard_io_caller();
  return line;
}

}  // namespace tndm
