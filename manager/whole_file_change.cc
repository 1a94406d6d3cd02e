#include "manager/whole_file_change.h"

#include "common/alias_rewrite.h"
#include "common/file_access.h"
#include "common/pack_marker.h"
#include "common/run_error.h"
#include "platform/signal_hold.h"

namespace tndm {
namespace {

// Copies records 1 to `count` of the alias file to a fresh backup file, left
// open on its channel and flushed to disk.
void make_backup(ManagerState& state, long count) {
  const std::string name = backup_name(state.configuration.alias_file);
  open_file(name, kBackupChannel, FileKind::text_output, Access::unspecified, Sharing::shared);
  close_file(kBackupChannel);  // the backup now exists and is empty
  open_file(name, kBackupChannel, FileKind::record, Access::read_write, Sharing::shared, kAliasRecordLength);
  for (long n = 1; n <= count; ++n) store_record_bytes(kBackupChannel, n, state.alias.read_record_bytes(n));
  sync_file(kBackupChannel);
}

// Takes the alias file from every other program. Refused (70) while another
// program has the file open: the alias file is opened again as before and
// the refusal goes on to the error exit.
ExclusiveHold take_alias_file(ManagerState& state) {
  const std::string& path = state.configuration.alias_file;
  try {
    return hold_alias_file(path, kAliasChannel);
  } catch (const RunError& refusal) {
    try {
      state.alias.open_as_is(path, kAliasChannel);
    } catch (const RunError&) {
      // The refusal is what the sysop must see.
    }
    if (refusal.number() == error::permission_denied) throw in_use_by_another_program(path);
    throw;
  }
}

// Takes back an append that failed: the file cut back to `length` bytes,
// the record after the last whole one (`torn`, the bytes of a torn last
// record that the append wrote over) as it was, on the disk, and the marker
// removed. The alias channel may have been closed by the failure.
void take_back_append(ManagerState& state, long length, long count, const std::string& torn) {
  const std::string& path = state.configuration.alias_file;
  if (!channel_is_open(kAliasChannel)) state.alias.open_as_is(path, kAliasChannel);
  if (length > count * kAliasRecordLength) store_record_bytes(kAliasChannel, count + 1, torn);
  cut_file(kAliasChannel, length);
  sync_file(kAliasChannel);
  remove_pack_marker(path);
}

}  // namespace

void refuse_own_backup(const ManagerState& state) {
  const std::string& path = state.configuration.alias_file;
  if (is_own_backup(path))
    throw RunError(error::bad_file_name_or_number,
                   path + " ends in .BAK, so it would be its own backup " + backup_name(path) +
                       ": nothing was changed; give the alias file another name (line 12)");
}

RunError in_use_by_another_program(const std::string& alias_file) {
  return RunError(error::permission_denied, alias_file + " is in use by another program");
}

void rewrite_whole_file(ManagerState& state, MarkedChange change,
                        const std::function<void(long backup_count)>& write_back) {
  refuse_own_backup(state);
  // Ctrl-C or a closed terminal takes effect once the file is whole again.
  SignalHold signals;
  const std::string& path = state.configuration.alias_file;
  // The append lock lives on a descriptor of its own: it stays while the
  // alias file's channel is closed, emptied and opened again.
  AppendLock append_lock(kAliasChannel);
  // The alias channel must be closed first: an open of the same file on
  // another descriptor of this process would refuse the exclusive open too.
  // The hold comes before the backup, so that a refused attempt costs
  // nothing and the backup is the file as no other program can change it.
  state.alias.close();
  ExclusiveHold hold = take_alias_file(state);
  state.alias.open_as_is(path, kAliasChannel);
  const long count = state.alias.record_count();
  make_backup(state, count);
  state.alias.close();
  // From the marker on, a change stopped by a kill or a power loss is
  // finished by the next program that opens the file.
  make_pack_marker(path, change);
  empty_alias_file(path, kAliasChannel);
  state.alias.open_as_is(path, kAliasChannel);
  write_back(count);
  sync_file(kAliasChannel);
  remove_pack_marker(path);
  if (int error = hold.release(); error != 0) raise_errno(error);
  close_file(kBackupChannel);
}

std::vector<std::string> append_wholly(ManagerState& state, const std::vector<std::string>& records,
                                       const std::function<std::vector<std::string>(long last)>& refusals) {
  refuse_own_backup(state);
  SignalHold signals;
  const std::string& path = state.configuration.alias_file;
  AppendLock append_lock(kAliasChannel);
  // Held as a pack holds it: a program that had the file open while the
  // append was stopped by a kill could otherwise append its own pair behind
  // rows that the next program takes back.
  state.alias.close();
  ExclusiveHold hold = take_alias_file(state);
  state.alias.open_as_is(path, kAliasChannel);
  const long length = file_length(kAliasChannel);
  const long count = count_records(length, kAliasRecordLength);
  if (std::vector<std::string> refused = refusals(count); !refused.empty()) return refused;
  make_backup(state, count);
  close_file(kBackupChannel);
  // A torn last record that the first append writes over.
  const std::string torn = state.alias.read_record_bytes(count + 1);
  make_pack_marker(path, MarkedChange::restore);
  try {
    for (const std::string& record : records) state.alias.append_record(record, append_lock);
    sync_file(kAliasChannel);
  } catch (const RunError&) {
    try {
      take_back_append(state, length, count, torn);
    } catch (const RunError&) {
      // The marker stays: the next program puts the file back from the
      // backup. The first failure is the one to report.
    }
    throw;
  }
  remove_pack_marker(path);
  if (int error = hold.release(); error != 0) raise_errno(error);
  return {};
}

}  // namespace tndm
