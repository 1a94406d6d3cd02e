#include <gtest/gtest.h>

#include "common/run_error.h"
#include "common/text.h"
#include "door/status_log.h"
#include "door_state_fixture.h"
#include "support/board_builders.h"

namespace tndm {
namespace {

using testing::name25;
using testing::read_file;

class StatusLog : public testing::DoorStateTest {};

TEST_F(StatusLog, StatusTexts) {
  state.second_account_name = name25("JOHN DOE");
  state.config.port_setting = "IRQ5 2F8";
  state.port_value = 760;
  struct Case {
    int code;
    std::string text;
  } cases[] = {
      {1, "09:05 Tandemidentity ver.2.7"},
      {2, "      User Logged in as: JOHN DOE                 "},
      {3, "      User Not Listed in TNDM.NAM - New User"},
      {4, "      First time in TNDM today"},
      {6, "   User LOCKed out by Sysop"},
      {7, "   User NOT ALLOWed by Sysop"},
      {8, " Error: USER not found in USERS file!"},
      {10, "      Opened COM port IRQ5 2F8 as 760"},
      {9, "* TNDM Does Not know how to handle this!"},
      {0, "* TNDM Does Not know how to handle this!"},
  };
  for (const Case& c : cases) EXPECT_EQ(status_text(state, c.code), c.text) << "status " << c.code;
  EXPECT_EQ(status_text(state, 5, 53, 126), "TNDM Fatal Error 53 at 126");
  EXPECT_EQ(status_text(state, 2).size(), 50u);
  // A link shows itself where the port name is empty; a named port stays.
  state.link_kind = "stdio";
  state.port_value = 1;
  EXPECT_EQ(status_text(state, 10), "      Opened COM port IRQ5 2F8 as 1");
  state.config.port_setting = "";
  EXPECT_EQ(status_text(state, 10), "      Opened COM port stdio as 1");
}

TEST_F(StatusLog, LinesGoToTheLogOnlyWhenLoggingAndTracing) {
  state.config.callers_log = "CALLERS";
  state.logging = false;
  open_log(state);
  report_status(state, 4);
  trace(state, "not traced");
  EXPECT_EQ(read_file(dir / "CALLERS"), "");

  state.logging = true;
  state.trace_mode = true;
  report_status(state, 4);
  trace(state, "traced " + std::string(70, 'x'));
  EXPECT_EQ(read_file(dir / "CALLERS"), pad_right("      First time in TNDM today", 62) + "\r\n" + "traced " +
                                            std::string(55, 'x') + "\r\n");
}

}  // namespace
}  // namespace tndm
