/*
 * LineWriter makes a descriptor non-blocking on attach and registers its original flags to be
 * restored at the end; detach restores them at once. send writes in a loop and checks for a
 * hang-up and the optional carrier callback before every write. A hard error or a stall sets
 * gone_, and from then on sends do nothing until the next attach.
 */
#include "platform/line/line_writer.h"

#include <cerrno>
#include <string>

#include "platform/line/hang_up.h"
#include "platform/line/restore_at_end.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

// How long a wait for room lasts before the carrier is asked again.
constexpr std::chrono::milliseconds kCarrierCheck{200};

}  // namespace

int LineWriter::attach(int fd) {
  detach();
  const int flags = os().file_status(fd, F_GETFL, 0);
  if (flags < 0) return errno;
  restore_status_flags_at_end(fd, flags);
  // With O_NONBLOCK a write returns EAGAIN instead of blocking, so send can check the carrier and
  // its stall deadline between tries.
  if ((flags & O_NONBLOCK) == 0) os().file_status(fd, F_SETFL, flags | O_NONBLOCK);
  fd_ = fd;
  gone_ = false;
  return 0;
}

void LineWriter::detach() {
  if (fd_ < 0) return;
  restore_now(fd_);
  fd_ = -1;
}

void LineWriter::send(std::string_view bytes, const std::function<bool()>& carrier_present) {
  Clock& clock = current_clock();
  Deadline stall(clock, limit_);
  std::size_t sent = 0;
  while (fd_ >= 0 && !gone_ && sent < bytes.size()) {
    if (line_hung_up() || (carrier_present && !carrier_present())) {
      gone_ = true;
      return;
    }
    const ssize_t written = os().write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
      // Each write that takes bytes restarts the deadline, so limit_ bounds the time without
      // progress, not the whole send.
      stall = Deadline(clock, limit_);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (stall.passed()) {
        gone_ = true;  // the line took nothing for the whole limit
        return;
      }
      if (!wait_for_room(clock, stall.next_round(kCarrierCheck))) gone_ = true;
      continue;
    }
    gone_ = true;  // EPIPE, ECONNRESET, EIO: the caller has gone
  }
}

bool LineWriter::wait_for_room(Clock& clock, std::chrono::milliseconds limit) const {
  ::pollfd watch{fd_, POLLOUT, 0};
  const int ready = clock.poll(&watch, 1, limit);
  // A poll that times out returns true; the loop then retries the write and checks the stall
  // deadline.
  if (ready < 0) return errno == EINTR;
  return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace tndm
