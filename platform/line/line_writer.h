// Sending to a caller on a descriptor: the bytes in order and unchanged, and
// the rules by which a caller counts as gone (carrier lost). Every caller
// link sends through one of these.
//
// A caller is gone when a write fails (EPIPE, ECONNRESET, EIO after a hang-up,
// or any other error), when the line reports a hang-up or an error while the
// writer waits for room, when the link's carrier check says so, when a
// hang-up came (platform/line/hang_up.h), or when the
// line takes no byte at all for the stall limit (a bridge that stays open but
// stopped reading, or a modem holding CTS low), as the clock in use counts it
// (platform/os/clock.h). From then on nothing more is sent: every later send
// returns at once.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace tndm {

class Clock;

// The stall limit.
inline constexpr std::chrono::seconds kStallLimit{60};

class LineWriter {
 public:
  explicit LineWriter(std::chrono::milliseconds limit = kStallLimit) : limit_(limit) {}
  ~LineWriter() { detach(); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Starts sending on `fd`, which stays its owner's: never closed here. Makes
  // it non-blocking, so that no write can hang, and remembers its status
  // flags to give back (by detach(), and at every end of the program: see
  // platform/line/restore_at_end.h). Returns 0, or the errno when `fd` is no open
  // descriptor (EBADF).
  int attach(int fd);

  // Gives the descriptor its status flags back and sends nothing more.
  // Does nothing when not attached.
  void detach();

  // Sends the bytes in order, waiting for room in the line. `carrier_present`,
  // when given, is asked before each write; false counts as the caller gone.
  // Returns when every byte is sent or the caller is gone (see above); never
  // fails. Does nothing when not attached or after the caller is gone.
  void send(std::string_view bytes, const std::function<bool()>& carrier_present = {});

  bool caller_gone() const { return gone_; }
  bool attached() const { return fd_ >= 0; }

 private:
  // Waits up to `limit` for room; false when the line hung up or failed.
  bool wait_for_room(Clock& clock, std::chrono::milliseconds limit) const;

  std::chrono::milliseconds limit_;
  int fd_ = -1;
  bool gone_ = false;
};

}  // namespace tndm
