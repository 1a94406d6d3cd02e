#include "common/alias/whole_file_change.h"

#include "common/alias/alias_rewrite.h"
#include "common/alias/pack_marker.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "platform/os/signal_hold.h"

namespace tndm {
namespace {

// Copies records 1 to `count` of the alias file to a fresh backup file, left
// open on its channel and flushed to disk.
void make_backup(AliasFile& alias, const std::string& path, int backup_channel, long count) {
  const std::string name = backup_name(path);
  open_file(name, backup_channel, FileKind::text_output, Access::unspecified, Sharing::shared);
  close_file(backup_channel);  // the backup now exists and is empty
  open_file(name, backup_channel, FileKind::record, Access::read_write, Sharing::shared, kAliasRecordLength);
  for (long n = 1; n <= count; ++n) store_record_bytes(backup_channel, n, alias.read_record_bytes(n));
  sync_file(backup_channel);
}

// Takes the alias file from every other program. Refused (70) while another
// program has the file open: the alias file is opened again as before and
// the refusal goes on to the error exit.
ExclusiveHold take_alias_file(AliasFile& alias, const std::string& path) {
  try {
    return hold_alias_file(path, alias.channel());
  } catch (const RunError& refusal) {
    try {
      alias.open_as_is(path, alias.channel());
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
void take_back_append(AliasFile& alias, const std::string& path, long length, long count, const std::string& torn) {
  if (!channel_is_open(alias.channel())) alias.open_as_is(path, alias.channel());
  if (length > count * kAliasRecordLength) store_record_bytes(alias.channel(), count + 1, torn);
  cut_file(alias.channel(), length);
  sync_file(alias.channel());
  remove_pack_marker(path);
}

}  // namespace

void refuse_own_backup(const std::string& path) {
  if (is_own_backup(path))
    throw RunError(error::bad_file_name_or_number,
                   path + " ends in .BAK, so it would be its own backup " + backup_name(path) +
                       ": nothing was changed; give the alias file another name (line 12)");
}

RunError in_use_by_another_program(const std::string& alias_file) {
  return RunError(error::permission_denied, alias_file + " is in use by another program");
}

void rewrite_whole_file(AliasFile& alias, const std::string& path, int backup_channel, MarkedChange change,
                        const std::function<void(long backup_count)>& write_back) {
  refuse_own_backup(path);
  // Ctrl-C or a closed terminal takes effect once the file is whole again.
  SignalHold signals;
  // The append lock lives on a descriptor of its own: it stays while the
  // alias file's channel is closed, emptied and opened again.
  AppendLock append_lock(alias.channel());
  // The alias channel must be closed first: an open of the same file on
  // another descriptor of this process would refuse the exclusive open too.
  // The hold comes before the backup, so that a refused attempt costs
  // nothing and the backup is the file as no other program can change it.
  alias.close();
  ExclusiveHold hold = take_alias_file(alias, path);
  alias.open_as_is(path, alias.channel());
  const long count = alias.record_count();
  make_backup(alias, path, backup_channel, count);
  alias.close();
  // From the marker on, a change stopped by a kill or a power loss is
  // finished by the next program that opens the file.
  make_pack_marker(path, change);
  empty_alias_file(path, alias.channel());
  alias.open_as_is(path, alias.channel());
  write_back(count);
  sync_file(alias.channel());
  remove_pack_marker(path);
  if (int error = hold.release(); error != 0) raise_errno(error);
  close_file(backup_channel);
}

std::vector<std::string> append_wholly(AliasFile& alias, const std::string& path, int backup_channel,
                                       const std::vector<std::string>& records,
                                       const std::function<std::vector<std::string>(long last)>& refusals) {
  refuse_own_backup(path);
  SignalHold signals;
  AppendLock append_lock(alias.channel());
  // Held as a pack holds it: a program that had the file open while the
  // append was stopped by a kill could otherwise append its own pair behind
  // rows that the next program takes back.
  alias.close();
  ExclusiveHold hold = take_alias_file(alias, path);
  alias.open_as_is(path, alias.channel());
  const long length = file_length(alias.channel());
  const long count = count_records(length, kAliasRecordLength);
  if (std::vector<std::string> refused = refusals(count); !refused.empty()) return refused;
  make_backup(alias, path, backup_channel, count);
  close_file(backup_channel);
  // A torn last record that the first append writes over.
  const std::string torn = alias.read_record_bytes(count + 1);
  make_pack_marker(path, MarkedChange::restore);
  try {
    for (const std::string& record : records) alias.append_record(record, append_lock);
    sync_file(alias.channel());
  } catch (const RunError&) {
    try {
      take_back_append(alias, path, length, count, torn);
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
