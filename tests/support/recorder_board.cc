/*
 * Writes the node's tndM.CFG from the item table and runs the built tndmlink under the fixed fake
 * time.
 */
#include "recorder_board.h"

namespace tndm::testing {

void RecorderBoard::write_configuration(size_t lines) { write("tndM.CFG", configuration_lines(items, lines)); }

ProgramRun RecorderBoard::run(const std::string& fake_time, const ProgramLimits& limits) const {
  return run_program_at(fake_time, built_program("tndmlink"), {}, dir_.path(), {}, limits);
}

}  // namespace tndm::testing
