// The caller behind a listening socket the program connects to: the host
// accepts the connection and bridges it to the caller.
#pragma once

#include <string>

#include "platform/line/caller_line.h"
#include "platform/line/line_writer.h"

struct addrinfo;

namespace tndm {

class TcpLink : public CallerLine {
 public:
  // `host` is a name or an address (IPv6 in brackets or not), `port` a
  // number or a service name.
  TcpLink(std::string host, std::string port);
  ~TcpLink() override;  // close()
  TcpLink(const TcpLink&) = delete;
  TcpLink& operator=(const TcpLink&) = delete;

  // Connects, trying each address the host has,
  // within 10 seconds in all. Returns 0, or the errno of the last attempt:
  // ECONNREFUSED when nothing listens, ETIMEDOUT when no answer came in time,
  // EHOSTUNREACH when the name has no address.
  int open() override;

  // Sends the bytes unchanged (platform/line/line_writer.h).
  void transmit(std::string_view bytes) override;

  // Closes the connection the program made; the host's bridge sees it end
  // and takes the caller on.
  void close() override;

 private:
  // One attempt on one address, up to `millis`. Returns 0 with the connected
  // socket in `fd`, or the errno of the attempt (`fd` is then -1).
  int connect_within(const ::addrinfo& address, int millis, int& fd);

  std::string host_, port_;
  int fd_ = -1;
  LineWriter writer_;
};

}  // namespace tndm
