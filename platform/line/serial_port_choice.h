// The serial port's own settings, which no other caller line has: which port
// the next open() of the line opens. The door reads them from the door
// information and gives them before it opens the line; SerialKit
// (platform/line/serial_kit.h) takes them, and RecordingCallerLine records them.
#pragma once

namespace tndm {

class SerialPortChoice {
 public:
  virtual ~SerialPortChoice() = default;

  // port_value is a port number 1 to 4 or a port's base I/O address; 0 opens
  // nothing. irq 0 means the port's own interrupt line. The line formats,
  // the speed and the flow control are not chosen: the line stays as the
  // board set it. Never fails; a port that cannot be opened fails the open.
  virtual void choose_port(int port_value, int irq) = 0;
};

}  // namespace tndm
