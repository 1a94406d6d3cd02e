/*
 * Connects to a host by trying each address the resolver returns, in its order, within one
 * 10-second budget shared by every attempt. Each attempt is a non-blocking connect waited on with
 * poll through the clock in use. The connected socket then goes to a LineWriter, which sends every
 * transmitted byte. open() closes first, so reopening never leaks the previous socket.
 */
#include "platform/line/tcp_link.h"

#include <netdb.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/os/clock.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

constexpr std::chrono::seconds kConnectLimit{10};

}  // namespace

TcpLink::TcpLink(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {
  // One pair of enclosing brackets is stripped so the resolver gets a bare IPv6 address: "[::1]"
  // becomes "::1".
  if (host_.size() >= 2 && host_.front() == '[' && host_.back() == ']') host_ = host_.substr(1, host_.size() - 2);
}

TcpLink::~TcpLink() { close(); }

int TcpLink::open() {
  close();
  ::addrinfo wanted{};
  wanted.ai_family = AF_UNSPEC;
  wanted.ai_socktype = SOCK_STREAM;
  ::addrinfo* found = nullptr;
  // Any resolver failure, a name without addresses included, is reported as EHOSTUNREACH, since
  // getaddrinfo's own codes are not errno values.
  if (::getaddrinfo(host_.c_str(), port_.c_str(), &wanted, &found) != 0 || found == nullptr) return EHOSTUNREACH;

  // If the first address takes 7 s to fail, the next attempt gets at most the remaining 3 s.
  const Deadline deadline(current_clock(), kConnectLimit);
  int failure = ETIMEDOUT;
  for (::addrinfo* address = found; address != nullptr; address = address->ai_next) {
    const auto left = deadline.left();
    if (left.count() <= 0) {
      failure = ETIMEDOUT;
      break;
    }
    // connect_within leaves fd_ at -1 on failure, so fd_ after the loop tells whether any attempt
    // connected.
    failure = connect_within(*address, static_cast<int>(left.count()), fd_);
    if (failure == 0) break;
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) return failure;
  if (const int attached = writer_.attach(fd_); attached != 0) {
    close();
    return attached;
  }
  return 0;
}

int TcpLink::connect_within(const ::addrinfo& address, int millis, int& fd) {
  fd = os().socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return errno;
  int failure = 0;
  if (os().connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    failure = errno;
    // A non-blocking connect normally answers EINPROGRESS; the socket turns writable once the
    // handshake ends either way, and SO_ERROR then holds the outcome (0 when connected).
    if (failure == EINPROGRESS) {
      Clock& clock = current_clock();
      const Deadline deadline(clock, std::chrono::milliseconds(millis));
      ::pollfd watch{fd, POLLOUT, 0};
      int ready;
      // After a signal the poll resumes with only what is left of the deadline.
      while ((ready = clock.poll(&watch, 1, deadline.left())) < 0 && errno == EINTR) {
      }
      socklen_t length = sizeof failure;
      if (ready == 0) failure = ETIMEDOUT;
      else if (ready < 0) failure = errno;
      else if (os().getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
    }
  }
  if (failure != 0) {
    os().close(fd);
    fd = -1;
  }
  return failure;
}

void TcpLink::transmit(std::string_view bytes) { writer_.send(bytes); }

void TcpLink::close() {
  if (fd_ < 0) return;
  writer_.detach();
  os().close(fd_);
  fd_ = -1;
}

}  // namespace tndm
