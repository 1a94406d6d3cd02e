#include "common/alias/pack_repair.h"

#include <chrono>
#include <string>

#include "common/alias/alias_file.h"
#include "common/alias/alias_rewrite.h"
#include "common/alias/pack_marker.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/files/file_sharing.h"
#include "platform/os/clock.h"
#include "platform/os/signal_hold.h"

namespace tndm {
namespace {

// Other programs that open the alias file meanwhile find the marker and close
// the file again at once, to wait for the append lock this repair holds; so
// a refusal lasts only moments, and is waited out as a shared open waits.
ExclusiveHold hold_alias_file_when_free(std::string_view alias_file, int channel) {
  Clock& clock = current_clock();
  const Deadline deadline(clock, kShareWait);
  for (;;) {
    try {
      return hold_alias_file(alias_file, channel);
    } catch (const RunError& refusal) {
      if (refusal.number() != error::permission_denied || deadline.passed()) throw;
    }
    clock.sleep_for(deadline.next_round(std::chrono::milliseconds(20)));
  }
}

// Opens the backup for reading; a missing one is not created in passing.
void open_backup(const std::string& backup) {
  open_file(backup, kRepairBackupChannel, FileKind::text_input, Access::read, Sharing::shared);
  close_file(kRepairBackupChannel);
  open_file(backup, kRepairBackupChannel, FileKind::record, Access::read, Sharing::shared, kAliasRecordLength);
}

void rewrite_from_backup(std::string_view alias_file, int channel, MarkedChange change) {
  open_backup(backup_name(alias_file));
  const long count = count_records(file_length(kRepairBackupChannel), kAliasRecordLength);
  ExclusiveHold hold = hold_alias_file_when_free(alias_file, channel);
  empty_alias_file(alias_file, channel);
  AliasFile alias;
  alias.open_as_is(alias_file, channel);
  if (change == MarkedChange::restore)
    write_restored_records(kRepairBackupChannel, count, alias);
  else
    write_surviving_records(kRepairBackupChannel, count, alias);
  sync_file(channel);
  remove_pack_marker(alias_file);
  alias.close();
  close_file(kRepairBackupChannel);
  if (int error = hold.release(); error != 0) raise_errno(error);
}

}  // namespace

void finish_interrupted_pack(std::string_view alias_file, int channel) {
  SignalHold signals;
  // Taken first, as the pack takes it: a recorder's append waits for the
  // repair, and of two programs that found the marker, the second finds it
  // gone.
  AppendLock append_lock(alias_file);
  const MarkedChange change = read_pack_marker(alias_file);
  if (change == MarkedChange::none) return;
  if (change == MarkedChange::unmade) {
    remove_pack_marker(alias_file);
    return;
  }
  try {
    rewrite_from_backup(alias_file, channel, change);
  } catch (const RunError&) {
    // The channels go back free; the failure is what gets reported.
    for (int used : {channel, kRepairBackupChannel}) {
      try {
        close_file(used);
      } catch (const RunError&) {
      }
    }
    throw;
  }
}

}  // namespace tndm
