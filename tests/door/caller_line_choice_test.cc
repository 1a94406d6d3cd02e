/*
 * Checks how choose_caller_line turns the caller-line text and the telnet switch into a link:
 * which concrete link class it builds, whether telnet framing wraps it, and the name, log kind and
 * serial port it reports. Each value is tried under three telnet settings, and a value naming no
 * line still yields a link, one whose open fails.
 */
#include "door/caller_line/caller_line_choice.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "door/caller_line/door32_link.h"
#include "door/run/run_state.h"
#include "platform/line/descriptor_link.h"
#include "platform/line/serial_kit.h"
#include "platform/line/stdio_link.h"
#include "platform/line/tcp_link.h"
#include "platform/line/telnet_framing.h"

namespace tndm {
namespace {

enum class Line { serial, stdio, descriptor, door32, tcp, unknown };

// Tries each cast in turn; whatever object an unrecognised value produces falls through to
// unknown.
Line kind_of(CallerLine& port) {
  if (dynamic_cast<SerialKit*>(&port)) return Line::serial;
  if (dynamic_cast<StdioLink*>(&port)) return Line::stdio;
  if (dynamic_cast<DescriptorLink*>(&port)) return Line::descriptor;
  if (dynamic_cast<Door32Link*>(&port)) return Line::door32;
  if (dynamic_cast<TcpLink*>(&port)) return Line::tcp;
  return Line::unknown;
}

TEST(CallerLineChoice, EachValueChoosesItsLineAndTelnetFramesOnlySocketLinks) {
  const struct {
    const char* caller;
    Line line;
    bool framable;
  } cases[] = {
      {"", Line::serial, false},
      {"/dev/ttyUSB0", Line::serial, false},
      {"stdio", Line::stdio, false},
      {"fd:0", Line::descriptor, true},
      {"fd:12", Line::descriptor, true},
      {"door32:C:\\SBBS\\NODE1\\DOOR32.SYS", Line::door32, true},
      {"tcp:127.0.0.1:2323", Line::tcp, true},
      {"tcp:[::1]:2323", Line::tcp, true},
      {"tcp:bbs.example:telnet", Line::tcp, true},
      {"STDIO", Line::unknown, false},
      {"fd:", Line::unknown, false},
      {"fd:-1", Line::unknown, false},
      {"fd:x", Line::unknown, false},
      {"door32:", Line::unknown, false},
      {"tcp:127.0.0.1", Line::unknown, false},
      {"tcp::23", Line::unknown, false},
      {"tcp:host:", Line::unknown, false},
      {"COM1", Line::unknown, false},
  };
  for (const auto& c : cases) {
    // Only the exact text "1" turns framing on, and then only for the descriptor, door32 and tcp
    // links; empty or "0" leaves every link bare.
    for (const char* telnet : {"", "1", "0"}) {
      ChosenLine chosen = choose_caller_line(c.caller, telnet, kWorkChannel);
      ASSERT_TRUE(chosen.line) << c.caller;
      EXPECT_EQ(chosen.name, c.caller);
      CallerLine* link = chosen.line.get();
      auto* framing = dynamic_cast<TelnetFraming*>(link);
      EXPECT_EQ(framing != nullptr, c.framable && std::string(telnet) == "1")
          << c.caller << " with TNDM_TELNET=" << telnet;
      // Framing wraps the chosen link, so the kind is checked on the link inside it.
      if (framing) link = &framing->link();
      EXPECT_EQ(kind_of(*link), c.line) << c.caller;
      // Only a serial port takes the port chosen from the door information.
      EXPECT_EQ(chosen.serial_port, c.line == Line::serial ? dynamic_cast<SerialKit*>(link) : nullptr) << c.caller;
    }
  }
}

// The kind is empty for a serial port and becomes telnet whenever framing wraps the link, while
// stdio keeps its own kind even with the switch on.
TEST(CallerLineChoice, KindNamesTheLinkForTheLogAndNothingForASerialPort) {
  const struct {
    const char* caller;
    const char* telnet;
    const char* kind;
  } cases[] = {
      {"", "1", ""},
      {"/dev/ttyUSB0", "", ""},
      {"stdio", "1", "stdio"},
      {"fd:12", "", "fd"},
      {"fd:12", "1", "telnet"},
      {"door32:DOOR32.SYS", "", "door32"},
      {"door32:DOOR32.SYS", "1", "telnet"},
      {"tcp:127.0.0.1:2323", "", "tcp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_caller_line(c.caller, c.telnet, kWorkChannel).kind, c.kind) << c.caller << " " << c.telnet;
  }
}

TEST(CallerLineChoice, ValueThatNamesNoLineFailsItsOpenWithBadFileNumber) {
  // The failure shows only when open is called, which returns EBADF.
  ChosenLine chosen = choose_caller_line("serial please", "", kWorkChannel);
  EXPECT_EQ(chosen.line->open(), EBADF);
}

}  // namespace
}  // namespace tndm
