// The caller's serial line on a Linux terminal device (termios).
//
// Devices: port 1 to 4, or base address 3F8, 2F8, 3E8, 2E8 (1016, 760, 1000,
// 744), is /dev/ttyS0 to /dev/ttyS3, unless the environment variable
// TNDM_COM1 to TNDM_COM4 names another device (a USB adapter, a pty). Any
// other port value (0, 5 to 9, other addresses) opens nothing; transmit and
// close then do nothing.
//
// The IRQ value is accepted and ignored: the kernel's serial driver owns the
// interrupts, so there is no hook or interrupt mask to set or give back.
// The line formats, the speed and the flow control are not used either: the
// line keeps the speed, format and flow control the board left it with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

struct termios;

namespace tndm {

class SerialKit : public SerialPort {
 public:
  SerialKit();
  ~SerialKit() override;  // closes a port still open, as close() does
  SerialKit(const SerialKit&) = delete;
  SerialKit& operator=(const SerialKit&) = delete;

  // The device a port value names (environment variable first), or "" when
  // the value names no serial port.
  static std::string device_for_port(int port_value);

  // Closes a port already open, then opens the device for port_value with
  // O_NOCTTY|O_NONBLOCK, so neither the open nor a write ever waits for
  // carrier and the line never becomes the door's controlling terminal.
  // It then switches output to raw (OPOST off: bytes go out unchanged, no LF
  // to CR LF), clears HUPCL (see close) and raises DTR and RTS. A device
  // without modem lines (a pty) or that is not a terminal at all is used as
  // it is; these set-up steps never fail the open.
  // Failure: the device cannot be opened (missing, no permission, busy):
  // throws std::system_error with the errno (std::generic_category()), and
  // no port is open.
  void open(int port_value, int irq, int line_format_a, int line_format_b, long speed,
            int flow_control) override;

  // Writes the bytes in order; while the line is busy it waits in poll(),
  // checking carrier detect between waits. Returns at once, without sending
  // the rest and without an error, when carrier detect is low (on a device
  // that reports modem lines; one that does not counts as carrier present),
  // when poll reports a hang-up, or when a write fails (EIO after a hang-up).
  // Every later transmit checks again, so a lost caller costs no waiting.
  void transmit(std::string_view bytes) override;

  // Puts DTR and RTS back as they were before open (lowers only what open
  // raised; a line that was up stays up) and restores the termios open
  // found, except HUPCL, which stays clear: with HUPCL set the kernel
  // drops DTR when the last holder of the line closes it, and that would
  // hang up the caller, who goes on into the second board. Then closes the
  // device. Failures (a line already hung up) are ignored.
  void close() override;

  bool is_open() const { return fd_ >= 0; }

 protected:
  // The modem-line requests (TIOCMGET, TIOCMBIS, TIOCMBIC) on the open
  // device, as ioctl() answers them: 0, or -1 with errno set. A test double
  // overrides it to play a device with modem lines, which a pty has not.
  virtual int modem_lines_request(unsigned long request, int* lines) const;

 private:
  // Whether the caller's carrier is present.
  bool carrier_detected() const;
  // Waits up to one carrier-check interval for room to write; false when the
  // line has hung up.
  bool wait_until_writable() const;

  int fd_ = -1;
  std::unique_ptr<::termios> saved_termios_;  // null when the device is no terminal
  bool has_modem_lines_ = false;
  int saved_modem_lines_ = 0;
};

}  // namespace tndm
