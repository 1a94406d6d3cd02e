// The manager's start-up steps that the full screen and the command line
// share: reading the configuration and opening the alias file it names.
#pragma once

#include <functional>

#include "manager/model/manager_state.h"

namespace tndm {

// Reads the file at state.configuration_path (shared, on the configuration
// channel, which is closed again) into state.configuration. Missing: 53;
// fewer than 23 items: 62; item 23 outside 16 bits: 6.
void read_manager_configuration(ManagerState& state);

// Opens the alias file that the configuration names (shared, created empty
// when missing) for the rest of the run; record_count comes from its length
// and record 1 is current. A file of fewer than 3 records is given its head
// records (init_new_file), right after `on_new_file`, when given, is called
// (the full screen says so there). Failures: the runtime's number for the
// cause (52 an empty name, 76 a missing directory, 70 or 75 refused).
void open_alias_file(ManagerState& state, const std::function<void()>& on_new_file = nullptr);

}  // namespace tndm
