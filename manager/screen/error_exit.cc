/*
 * Reports a failure on the screen, closes every file and says how the run ended.
 */
#include "manager/screen/error_exit.h"

#include "common/runtime/file_access.h"
#include "common/runtime/program.h"
#include "common/runtime/run_error.h"

namespace tndm {

ManagerOutcome error_exit(TextScreen& screen, int error_number, long location, std::string_view detail) {
  screen.write_line(error_line(error_number, location));
  if (!detail.empty()) screen.write_line(detail);
  try {
    close_all_files();
  } catch (const RunError& failure) {
    // A failure while closing makes the outcome fatal with that failure's number, while the
    // location stays the first failure's.
    return {ManagerEnd::fatal, failure.number(), location};
  }
  return {ManagerEnd::error_exit, error_number, location};
}

}  // namespace tndm
