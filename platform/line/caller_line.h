// The line to a remote caller. The door only ever sends on it: open, transmit
// texts, close. The serial line is SerialKit (platform/line/serial_kit.h), which
// also takes the serial port's own settings (platform/line/serial_port_choice.h);
// the links Linux boards hand a door its caller on are StdioLink,
// DescriptorLink and TcpLink, with TelnetFraming around one of them where the
// host hands over a raw telnet socket; tests of the door use
// RecordingCallerLine (platform/line/recording_caller_line.h). Every one counts a
// caller who is gone as carrier lost (platform/line/line_writer.h).
#pragma once

#include <string_view>

namespace tndm {

class CallerLine {
 public:
  virtual ~CallerLine() = default;

  // Opens the line. The line stays as the board or the host set it.
  // Returns 0 on success. On failure returns the errno of the call that
  // failed, and nothing is then open; the caller turns it into the runtime's
  // error number.
  virtual int open() = 0;

  // Sends the bytes unchanged and in order, waiting while the line is busy.
  // Never fails: after the caller has hung up (carrier lost) it returns
  // without sending the rest, and sends nothing more. Does nothing when no
  // line is open.
  virtual void transmit(std::string_view bytes) = 0;

  // Gives back what open took, without hanging up the caller: he goes on
  // into the second board. Does nothing when no line is open. Never fails.
  virtual void close() = 0;
};

}  // namespace tndm
