// The caller's line as a DOOR32.SYS file names it: the drop file that socket
// doors get from Synchronet, Maximus and other boards. Line 1 is the comm
// type (0 local, 1 serial, 2 telnet), line 2 the handle: a descriptor the
// host keeps open for the door, or -1 for the door's standard I/O.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/line/caller_line.h"

namespace tndm {

struct Door32Line {
  enum class Kind { none, descriptor, standard_io };
  Kind kind = Kind::none;
  int fd = -1;  // for Kind::descriptor
};

// The line that the comm type and handle texts name, blanks and tabs around
// them ignored. Type 0: none (whatever the handle). Type 1 or 2 with a
// handle of 0 or more: that descriptor. Type 2 with handle -1: standard I/O.
// Failure: anything else (another type, another handle, no number) is 52.
Door32Line door32_line(std::string_view comm_type, std::string_view handle);

// Reads the file at `path` (a DOS-style path) on `channel` and closes it
// again; LF or CR LF lines. Failure: the runtime's error numbers (53 a
// missing file, 76 a missing folder, 62 a file that ends before the handle),
// or 52 as door32_line says.
Door32Line read_door32(std::string_view path, int channel);

class Door32Link : public CallerLine {
 public:
  // `channel` is a free channel of the file runtime for the read.
  Door32Link(std::string path, int channel) : path_(std::move(path)), channel_(channel) {}

  // Reads the file (read_door32) and opens the line it names: a
  // DescriptorLink, a StdioLink, or no line at all, which then sends nothing,
  // as for a local caller. Returns that line's open result. A file that
  // cannot be read throws its RunError, as every runtime call of the door
  // does.
  int open() override;
  void transmit(std::string_view bytes) override;
  void close() override;

  // The line the file named; null before open and for comm type 0.
  CallerLine* line() { return line_.get(); }

 private:
  std::string path_;
  int channel_;
  std::unique_ptr<CallerLine> line_;
};

}  // namespace tndm
