// A door run state on fakes: a recording console, a counting pause, a fixed
// clock and a recording serial port, in a scratch directory of its own.
#pragma once

#include <gtest/gtest.h>

#include "common/runtime/file_access.h"
#include "door/run/run_state.h"
#include "platform/line/recording_caller_line.h"
#include "platform/os/clock.h"
#include "platform/os/pause.h"
#include "platform/screen/console.h"
#include "support/test_files.h"

namespace tndm::testing {

class DoorStateTest : public ::testing::Test {
 protected:
  DoorStateTest() {
    dir.enter();
    set_console(&screen);
    set_pause(&pauses);
    set_clock(&fixed_clock);
  }
  ~DoorStateTest() override {
    close_all_files();
    set_console(nullptr);
    set_pause(nullptr);
    set_clock(nullptr);
  }

  ScratchDir dir;
  RecordingConsole screen;
  CountingPause pauses;
  FixedClock fixed_clock{LocalTime{2024, 3, 5, 9, 5, 0, 0}};
  RecordingCallerLine line;
  RunState state{line, &line};
};

}  // namespace tndm::testing
