// A serial port for tests: touches no device and records what was done with
// it, so tests of the door can check what the caller would have received.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"

namespace tndm {

class RecordingSerialPort : public SerialPort {
 public:
  struct OpenCall {
    int port_value = 0;
    int irq = 0;
    int line_format_a = 0;
    int line_format_b = 0;
    long speed = 0;
    int flow_control = 0;
    bool operator==(const OpenCall&) const = default;
  };

  // Records the arguments and returns open_error (0 unless a test set an
  // errno), as SerialKit returns the errno of a device that cannot be opened.
  int open(int port_value, int irq, int line_format_a, int line_format_b, long speed,
           int flow_control) override {
    calls.push_back("open");
    opens.push_back({port_value, irq, line_format_a, line_format_b, speed, flow_control});
    return open_error;
  }

  // Records each text as passed, opened or not.
  void transmit(std::string_view bytes) override {
    calls.push_back("transmit");
    transmits.emplace_back(bytes);
  }

  void close() override {
    calls.push_back("close");
    ++closes;
  }

  // Every transmitted byte in order, as one string.
  std::string sent() const {
    std::string all;
    for (const std::string& text : transmits) all += text;
    return all;
  }

  int open_error = 0;
  std::vector<OpenCall> opens;
  std::vector<std::string> transmits;
  int closes = 0;
  std::vector<std::string> calls;  // "open", "transmit", "close" in the order made
};

}  // namespace tndm
