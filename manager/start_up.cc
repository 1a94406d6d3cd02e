/*
 * Reads the manager's configuration, then opens the alias file it names, makes record 1 current,
 * and sets up a new file when the file holds fewer than the head records.
 */
#include "manager/start_up.h"

#include "common/configuration.h"
#include "manager/pack.h"

namespace tndm {

void read_manager_configuration(ManagerState& state) {
  state.configuration = read_configuration(state.configuration_path, kConfigurationChannel, Access::unspecified);
}

void open_alias_file(ManagerState& state) {
  state.alias.open(state.configuration.alias_file, kAliasChannel);
  state.current_record = 1;
  if (state.alias.record_count() < kHeadRecords) init_new_file(state);
}

}  // namespace tndm
