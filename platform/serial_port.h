// The line to a remote caller. The door only ever sends on it: open, transmit
// texts, close. The serial line is SerialKit (platform/serial_kit.h); the
// links Linux boards hand a door its caller on are StdioLink, DescriptorLink
// and TcpLink, with TelnetFraming around one of them where the host hands
// over a raw telnet socket; tests of the door use RecordingSerialPort
// (platform/recording_serial_port.h). Every one counts a caller who is gone
// as carrier lost (platform/line_writer.h).
#pragma once

#include <string_view>

namespace tndm {

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the line. port_value is a port number 1 to 4 or a port's base I/O
  // address; 0 opens nothing. irq 0 means the port's own interrupt line. The
  // door passes 0 for both line formats, the speed and the flow control: the
  // line stays as the board set it.
  // Returns 0 on success. On failure returns the errno of the call that
  // failed, and nothing is then open; the caller turns it into the runtime's
  // error number.
  virtual int open(int port_value, int irq, int line_format_a, int line_format_b, long speed,
                   int flow_control) = 0;

  // Sends the bytes unchanged and in order, waiting while the line is busy.
  // Never fails: after the caller has hung up (carrier lost) it returns
  // without sending the rest, and sends nothing more. Does nothing when no
  // port is open.
  virtual void transmit(std::string_view bytes) = 0;

  // Gives back what open took, without hanging up the caller: he goes on
  // into the second board. Does nothing when no port is open. Never fails.
  virtual void close() = 0;
};

}  // namespace tndm
