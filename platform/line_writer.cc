/*
 * Sends bytes on a non-blocking descriptor: it writes what the line takes, polls for room when it
 * is full, and marks the caller gone at the first sign of loss. attach records the status flags
 * with restore_at_end before setting O_NONBLOCK, and detach hands them back through restore_now.
 * Once gone_ is set, send returns at once until a new attach clears it.
 */
#include "platform/line_writer.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/hang_up.h"
#include "platform/os.h"
#include "platform/restore_at_end.h"

namespace tndm {
namespace {

// How long a wait for room lasts before the carrier is asked again.
constexpr int kCarrierCheckMillis = 200;

}  // namespace

std::chrono::milliseconds stall_limit() {
  if (const char* text = std::getenv("TNDM_TEST_STALL_MILLIS")) {
    char* end = nullptr;
    const long millis = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && millis > 0) return std::chrono::milliseconds(millis);
  }
  return std::chrono::seconds(60);
}

int LineWriter::attach(int fd) {
  detach();
  const int flags = os().file_status(fd, F_GETFL, 0);
  if (flags < 0) return errno;
  // Recorded even when already non-blocking, so restore_now always finds a record to hand back.
  restore_status_flags_at_end(fd, flags);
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
  using Clock = std::chrono::steady_clock;
  // Reset on every successful write, so the limit counts time without progress: a line taking a
  // byte every 30 s never stalls under a 60 s limit.
  auto last_progress = Clock::now();
  std::size_t sent = 0;
  while (fd_ >= 0 && !gone_ && sent < bytes.size()) {
    // Checked before each write, so a hang-up or lost carrier is seen after every wait too.
    if (line_hung_up() || (carrier_present && !carrier_present())) {
      gone_ = true;
      return;
    }
    const ssize_t written = os().write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
      last_progress = Clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_progress);
      if (waited >= limit_) {
        gone_ = true;  // the line took nothing for the whole limit
        return;
      }
      // Each wait lasts at most 200 ms, so the carrier is asked again often: with 59900 ms of a
      // 60000 ms limit waited, only 100 ms are left to wait.
      const auto left = (limit_ - waited).count();
      if (!wait_for_room(static_cast<int>(left < kCarrierCheckMillis ? left : kCarrierCheckMillis))) gone_ = true;
      continue;
    }
    gone_ = true;  // EPIPE, ECONNRESET, EIO: the caller has gone
  }
}

bool LineWriter::wait_for_room(int millis) const {
  ::pollfd watch{fd_, POLLOUT, 0};
  const int ready = os().poll(&watch, 1, millis);
  // EINTR counts as room, so the loop simply tries the write again.
  if (ready < 0) return errno == EINTR;
  return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace tndm
