// The caller on the program's standard input and output, as a standard I/O
// door gets him: pipes, or a pty in raw or cooked mode, from a node script
// started by socat or a telnet daemon, or from the board itself.
#pragma once

#include "platform/line/caller_line.h"
#include "platform/line/line_writer.h"

namespace tndm {

class StdioLink : public CallerLine {
 public:
  StdioLink() = default;
  ~StdioLink() override;  // close()
  StdioLink(const StdioLink&) = delete;
  StdioLink& operator=(const StdioLink&) = delete;

  // Takes standard output as the caller's line.
  // Standard input or output that is a terminal is set raw (no echo, no
  // output processing: CR LF stays CR LF); the settings found are given back
  // by close() and at every other end (platform/line/restore_at_end.h). The
  // screen's lines go to standard error from now on (elsewhere when that
  // is the caller's line too, platform/screen/console.h), and the pause reads no
  // key: standard input is the caller, not a local keyboard, and what he
  // types stays for the next program. Returns 0, or the errno when standard
  // output is not open.
  int open() override;

  // Sends the bytes unchanged on standard output (platform/line/line_writer.h).
  void transmit(std::string_view bytes) override;

  // Gives back the terminal settings and the blocking mode found; closes
  // nothing. The screen stays on standard error.
  void close() override;

 private:
  LineWriter writer_;
  bool open_ = false;
};

}  // namespace tndm
