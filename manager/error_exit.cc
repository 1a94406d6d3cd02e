/*
 * Builds the error report and runs the error exit: the report reaches the screen before any file
 * is closed, and a RunError thrown while closing becomes the fatal outcome.
 */
#include "manager/error_exit.h"

#include "common/file_access.h"
#include "common/run_error.h"
#include "common/text.h"

namespace tndm {

std::string error_report(int error_number) {
  return "Error number " + number_as_written(error_number) + " located at line " +
         number_as_written(kManagerLocation);
}

ManagerOutcome error_exit(TextScreen& screen, int error_number) {
  screen.write_line(error_report(error_number));
  try {
    close_all_files();
  } catch (const RunError& failure) {
    return {ManagerEnd::fatal, failure.number()};
  }
  return {ManagerEnd::error_exit, error_number};
}

}  // namespace tndm
