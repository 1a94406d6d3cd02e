/*
 * Reads the configuration, then opens the alias file it names, giving head records to a file too
 * short to hold them.
 */
#include "manager/model/start_up.h"

#include "common/board/configuration.h"
#include "manager/model/pack.h"

namespace tndm {

void read_manager_configuration(ManagerState& state) {
  state.configuration = read_configuration(state.configuration_path, kConfigurationChannel, Access::unspecified);
}

void open_alias_file(ManagerState& state, const std::function<void()>& on_new_file) {
  state.alias.open(state.configuration.alias_file, kAliasChannel);
  state.current_record = 1;
  if (state.alias.record_count() < kHeadRecords) {
    // The callback runs before init_new_file, so whatever it shows comes before the head records
    // are written.
    if (on_new_file) on_new_file();
    init_new_file(state);
  }
}

}  // namespace tndm
