// The caller on a descriptor the host started the program with and keeps
// open: a connected socket, a pipe or a terminal, named by its number (a
// socket door's handle).
#pragma once

#include "platform/line/caller_line.h"
#include "platform/line/line_writer.h"

namespace tndm {

class DescriptorLink : public CallerLine {
 public:
  // From here on the screen keeps off the descriptor (platform/screen/console.h),
  // so that not even the screen's first lines reach the caller.
  explicit DescriptorLink(int fd);
  ~DescriptorLink() override;  // close()
  DescriptorLink(const DescriptorLink&) = delete;
  DescriptorLink& operator=(const DescriptorLink&) = delete;

  // Takes the descriptor as the caller's line.
  // Returns 0, or EBADF when it is not open (a negative number included);
  // when it was not open when the program started (the program opened it
  // itself, so it is one of its own files: platform/os/standard_streams.h);
  // or when it is open on a regular file or a folder, which no caller's line is.
  int open() override;

  // Sends the bytes unchanged (platform/line/line_writer.h).
  void transmit(std::string_view bytes) override;

  // Gives back the blocking mode found. The descriptor is the host's: it is
  // neither shut down nor closed, and the caller's session goes on.
  void close() override;

 private:
  int fd_;
  LineWriter writer_;
};

}  // namespace tndm
