// A caller's line for tests: touches no device and records what was done
// with it, so tests of the door can check what the caller would have
// received. It plays a serial port too, recording the port it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/line/caller_line.h"
#include "platform/line/serial_port_choice.h"

namespace tndm {

class RecordingCallerLine : public CallerLine, public SerialPortChoice {
 public:
  struct PortChoice {
    int port_value = 0;
    int irq = 0;
    bool operator==(const PortChoice&) const = default;
  };

  void choose_port(int port_value, int irq) override {
    calls.push_back("choose_port");
    ports.push_back({port_value, irq});
  }

  // Records the call and returns open_error (0 unless a test set an errno),
  // as SerialKit returns the errno of a device that cannot be opened.
  int open() override {
    calls.push_back("open");
    ++opens;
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
  std::vector<PortChoice> ports;
  int opens = 0;
  std::vector<std::string> transmits;
  int closes = 0;
  std::vector<std::string> calls;  // "choose_port", "open", "transmit", "close" in the order made
};

}  // namespace tndm
