/*
 * Checks that telnet_framed doubles each 0xFF byte and adds a NUL after any carriage return not
 * followed by a line feed. Also checks that TelnetFraming frames what it hands its wrapped line
 * and passes open and close through.
 */
#include "platform/line/telnet_framing.h"

#include <gtest/gtest.h>

#include "platform/line/recording_caller_line.h"

namespace tndm {
namespace {

TEST(TelnetFraming, DoublesIacAndEndsLoneCarriageReturnsWithNul) {
  const struct {
    // The literal is split before b because \xFFb would read as one hex escape. In "\r\r\n" only
    // the first CR, followed by another CR, gets a NUL.
    std::string bytes, framed;
  } cases[] = {
      {"", ""},
      {"Loading", "Loading"},
      {"line\r\n", "line\r\n"},
      {"\xFF", "\xFF\xFF"},
      {"a\xFF\xFF" "b", "a\xFF\xFF\xFF\xFF" "b"},
      {"over\rprint", "over\r" + std::string(1, '\0') + "print"},
      {"end\r", "end\r" + std::string(1, '\0')},
      {"\r\r\n", "\r" + std::string(1, '\0') + "\r\n"},
      {"lf\nonly", "lf\nonly"},
      {"\xB3\xDB\x80", "\xB3\xDB\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(telnet_framed(c.bytes), c.framed) << "bytes: " << c.bytes;
}

TEST(TelnetFraming, FramesWhatItPassesOnAndForwardsOpenAndClose) {
  auto recording = std::make_unique<RecordingCallerLine>();
  // The reference stays valid after the move, because framing now owns the same object.
  RecordingCallerLine& link = *recording;
  link.open_error = 111;
  TelnetFraming framing(std::move(recording));
  EXPECT_EQ(framing.open(), 111);
  framing.transmit("\xFFx\r");
  framing.close();
  EXPECT_EQ(link.sent(), "\xFF\xFFx\r" + std::string(1, '\0'));
  EXPECT_EQ(link.calls, (std::vector<std::string>{"open", "transmit", "close"}));
}

}  // namespace
}  // namespace tndm
