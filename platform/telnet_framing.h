// Telnet framing around another caller link, for a host that hands the
// program the raw telnet socket: the far end is a telnet client, which reads
// 0xFF as the start of a command and a CR as the start of a line-end pair.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tndm {

// The bytes as a telnet client must receive them to show `bytes`: every 0xFF
// doubled, and every CR not followed by LF in `bytes` (at its end included)
// followed by NUL.
std::string telnet_framed(std::string_view bytes);

class TelnetFraming : public SerialPort {
 public:
  explicit TelnetFraming(std::unique_ptr<SerialPort> link) : link_(std::move(link)) {}

  // As the link's own.
  int open(int port_value, int irq, int line_format_a, int line_format_b, long speed,
           int flow_control) override {
    return link_->open(port_value, irq, line_format_a, line_format_b, speed, flow_control);
  }
  // Transmits telnet_framed(bytes) on the link.
  void transmit(std::string_view bytes) override { link_->transmit(telnet_framed(bytes)); }
  void close() override { link_->close(); }

  SerialPort& link() { return *link_; }

 private:
  std::unique_ptr<SerialPort> link_;
};

}  // namespace tndm
