/*
 * Wraps an already open descriptor as a link. open ignores all its parameters and attaches the
 * writer to that descriptor, and close or destruction detaches it.
 */
#include "platform/descriptor_link.h"

#include <cerrno>

#include "platform/console.h"

namespace tndm {

DescriptorLink::DescriptorLink(int fd) : fd_(fd) {
  if (fd_ >= 0) keep_screen_off_line(fd_);
}

DescriptorLink::~DescriptorLink() { close(); }

int DescriptorLink::open(int, int, int, int, long, int) {
  // A negative descriptor makes every open fail with EBADF.
  if (fd_ < 0) return EBADF;
  return writer_.attach(fd_);
}

void DescriptorLink::transmit(std::string_view bytes) { writer_.send(bytes); }

void DescriptorLink::close() { writer_.detach(); }

}  // namespace tndm
