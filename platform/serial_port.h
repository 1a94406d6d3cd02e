// The serial line to a remote caller. The door only ever sends on it: open,
// transmit texts, close. The real line is SerialKit (platform/serial_kit.h);
// tests of the door use RecordingSerialPort (platform/recording_serial_port.h).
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
  // On failure throws std::system_error whose code() is the errno, in
  // std::generic_category(); nothing is then open. The caller turns it into
  // the runtime's error number.
  virtual void open(int port_value, int irq, int line_format_a, int line_format_b, long speed,
                    int flow_control) = 0;

  // Sends the bytes unchanged and in order, waiting while the line is busy.
  // Never fails: after the caller has hung up it returns without sending the
  // rest. Does nothing when no port is open.
  virtual void transmit(std::string_view bytes) = 0;

  // Gives back what open took, without hanging up the caller. Does nothing
  // when no port is open. Never fails.
  virtual void close() = 0;
};

}  // namespace tndm
