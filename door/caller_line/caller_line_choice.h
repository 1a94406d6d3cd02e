// Which line reaches the remote caller: the serial port of the door
// information, or the link that replaces it on a Linux board, chosen here and
// nowhere else from the environment.
//
// TNDM_CALLER:
// - unset or empty: the serial port (platform/line/serial_kit.h);
// - "stdio": the door's standard input and output (platform/line/stdio_link.h);
//   the screen's lines go to standard error from the start, or elsewhere
//   when that is the caller's line too (platform/screen/console.h);
// - "fd:N": the inherited descriptor N (platform/line/descriptor_link.h);
// - "door32:PATH": the line a DOOR32.SYS file at PATH names (door/caller_line/door32_link.h);
// - "tcp:HOST:PORT": a connection to that listening socket (platform/line/tcp_link.h);
// - a path beginning with "/": that device as the serial port, whatever
//   port the door information names; only a terminal or another character
//   device (/dev/null included) is a line.
// Anything else is a line whose open fails with EBADF (error 52, "Bad file
// name or number", at the serial set-up), and so is a path that names no
// character device, or a descriptor (fd:N, a DOOR32.SYS handle) that was not
// open when the door started: then it is one of the door's own files.
//
// TNDM_TELNET=1 puts telnet framing (platform/line/telnet_framing.h) around an
// fd:, door32: or tcp: link, for a host that hands over the raw telnet
// socket; it changes nothing on the other lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/line/caller_line.h"
#include "platform/line/serial_port_choice.h"

namespace tndm {

struct ChosenLine {
  std::unique_ptr<CallerLine> line;
  std::string name;  // the TNDM_CALLER value; "" for the serial port
  // The link's kind as the CALLERS log names it: "telnet" for a framed link,
  // else the value up to its colon ("stdio", "fd", "door32", "tcp"); "" for
  // a serial port, by its digit or by a device path.
  std::string kind;
  // The line itself when it is a serial port, which takes the port chosen
  // from the door information; null for every other line.
  SerialPortChoice* serial_port = nullptr;
};

// The line for TNDM_CALLER = `caller` and TNDM_TELNET = `telnet`. A door32
// link reads its file on the runtime's `channel` when it opens.
ChosenLine choose_caller_line(std::string_view caller, std::string_view telnet, int channel);

// choose_caller_line() from the environment; with "stdio", also sends the
// screen's lines to standard error from now on, or elsewhere when that is
// the caller's line too (platform/screen/console.h), so that the caller gets none
// of them.
ChosenLine caller_line_from_environment(int channel);

}  // namespace tndm
