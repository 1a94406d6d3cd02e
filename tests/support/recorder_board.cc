#include "recorder_board.h"

namespace tndm::testing {

void RecorderBoard::write_configuration(size_t lines) { write("tndM.CFG", configuration_lines(items, lines)); }

ProgramRun RecorderBoard::run() const { return run_program(built_program("tndmlink"), {}, dir_.path()); }

}  // namespace tndm::testing
