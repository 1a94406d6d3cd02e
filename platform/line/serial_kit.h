// The caller's serial line on a Linux terminal device (termios).
//
// Devices: the port chosen (choose_port), 1 to 4 or base address 3F8, 2F8,
// 3E8, 2E8 (1016, 760, 1000, 744), is /dev/ttyS0 to /dev/ttyS3, unless the
// environment variable TNDM_COM1 to TNDM_COM4 names another device (a USB
// adapter, a pty). Any other port value (0, none chosen, 5 to 9, other
// addresses) opens nothing; transmit and close then do nothing. A kit made
// with a device of its own opens that device whatever port is chosen.
//
// The IRQ value is accepted and ignored: the kernel's serial driver owns the
// interrupts, so there is no hook or interrupt mask to set or give back.
// The line keeps the speed, format and flow control the board left it with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/line/caller_line.h"
#include "platform/line/line_writer.h"
#include "platform/line/serial_port_choice.h"

struct termios;

namespace tndm {

class SerialKit : public CallerLine, public SerialPortChoice {
 public:
  SerialKit();
  // A kit whose line is `device` whatever the port value.
  explicit SerialKit(std::string device);
  ~SerialKit() override;  // closes a port still open, as close() does
  SerialKit(const SerialKit&) = delete;
  SerialKit& operator=(const SerialKit&) = delete;

  // The device a port value names (environment variable first), or "" when
  // the value names no serial port.
  static std::string device_for_port(int port_value);

  // The port the next open() opens; 0 until chosen.
  void choose_port(int port_value, int irq) override;

  // Closes a port already open, then opens the chosen port's device with
  // O_NOCTTY|O_NONBLOCK, so neither the open nor a write ever waits for
  // carrier and the line never becomes the door's controlling terminal.
  // It then switches output to raw (OPOST off: bytes go out unchanged, no LF
  // to CR LF) and raises DTR and RTS. A device without modem lines (a pty) or
  // that is not a terminal at all is used as it is; these set-up steps never
  // fail the open. The settings found are given back by close(), and at
  // every other end of the program (platform/line/restore_at_end.h).
  // Returns 0, or the errno when the device cannot be opened (missing, no
  // permission, busy), or EBADF when the path names no character device (a
  // regular file, a folder, a FIFO), which is then not opened at all or
  // closed again at once; no port is then open.
  int open() override;

  // Writes the bytes in order; while the line is busy it waits, checking
  // carrier detect between waits. Carrier is lost (platform/line/line_writer.h)
  // when carrier detect is low (on a device that reports modem lines; one
  // that does not counts as carrier present), when the line hangs up or a
  // write fails (EIO after a hang-up), or when the line takes nothing for the
  // stall limit (CTS held low while carrier stays up). Then it returns at
  // once without an error, and every later transmit sends nothing.
  void transmit(std::string_view bytes) override;

  // Puts DTR and RTS back as they were before open (lowers only what open
  // raised; a line that was up stays up) and gives back every terminal
  // setting exactly as open found it, HUPCL included, then closes the
  // device. That never hangs up a caller still connected: then either the
  // board still holds the line (this close is not the last) or HUPCL was
  // already clear. Failures (a line already hung up) are ignored.
  void close() override;

  bool is_open() const { return fd_ >= 0; }

 private:
  // Whether the caller's carrier is present.
  bool carrier_detected() const;

  std::string device_;  // "" : the device of the port value
  int port_value_ = 0;
  int fd_ = -1;
  LineWriter writer_;
  bool has_modem_lines_ = false;
  int saved_modem_lines_ = 0;
};

}  // namespace tndm
