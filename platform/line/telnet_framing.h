// Telnet framing around another caller link, for a host that hands the
// program the raw telnet socket: the far end is a telnet client, which reads
// 0xFF as the start of a command and a CR as the start of a line-end pair.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/line/caller_line.h"

namespace tndm {

// The bytes as a telnet client must receive them to show `bytes`: every 0xFF
// doubled, and every CR not followed by LF in `bytes` (at its end included)
// followed by NUL.
std::string telnet_framed(std::string_view bytes);

class TelnetFraming : public CallerLine {
 public:
  explicit TelnetFraming(std::unique_ptr<CallerLine> link) : link_(std::move(link)) {}

  // As the link's own.
  int open() override { return link_->open(); }
  // Transmits telnet_framed(bytes) on the link.
  void transmit(std::string_view bytes) override { link_->transmit(telnet_framed(bytes)); }
  void close() override { link_->close(); }

  CallerLine& link() { return *link_; }

 private:
  std::unique_ptr<CallerLine> link_;
};

}  // namespace tndm
