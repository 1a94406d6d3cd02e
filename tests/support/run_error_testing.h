// What tests need to name the exact error an operation reports, and a
// fixture for runtime tests that work in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/os/os.h"
#include "support/test_files.h"

namespace tndm::testing {

// The error number `operation` throws, 0 when it succeeds.
int error_of(auto&& operation) {
  try {
    operation();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

// Runs each test in a fresh current directory and leaves no channel open.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  void TearDown() override { close_all_files(); }
  ScratchDir dir;
};

}  // namespace tndm::testing
