#include "platform/line/descriptor_link.h"

#include <cerrno>

#include "platform/os/standard_streams.h"
#include "platform/screen/console.h"

namespace tndm {

DescriptorLink::DescriptorLink(int fd) : fd_(fd) {
  if (fd_ >= 0) keep_screen_off_line(fd_);
}

DescriptorLink::~DescriptorLink() { close(); }

int DescriptorLink::open() {
  // A number the program itself opened since (a board file, or /dev/null on
  // a standard descriptor that was closed) is no caller's line.
  if (fd_ < 0 || closed_at_start(fd_)) return EBADF;
  return writer_.attach(fd_);
}

void DescriptorLink::transmit(std::string_view bytes) { writer_.send(bytes); }

void DescriptorLink::close() { writer_.detach(); }

}  // namespace tndm
