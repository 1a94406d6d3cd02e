#include "platform/descriptor_link.h"

#include <cerrno>

namespace tndm {

DescriptorLink::~DescriptorLink() { close(); }

int DescriptorLink::open(int, int, int, int, long, int) {
  if (fd_ < 0) return EBADF;
  return writer_.attach(fd_);
}

void DescriptorLink::transmit(std::string_view bytes) { writer_.send(bytes); }

void DescriptorLink::close() { writer_.detach(); }

}  // namespace tndm
