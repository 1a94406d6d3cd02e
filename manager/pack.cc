#include "manager/pack.h"

#include "common/alias_rewrite.h"
#include "common/file_access.h"
#include "common/pack_marker.h"
#include "common/run_error.h"
#include "platform/signal_hold.h"

namespace tndm {
namespace {

// Copies records 1 to `count` of the alias file to a fresh backup file, left
// open on its channel and flushed to disk.
void make_backup(ManagerState& state, const std::string& name, long count) {
  open_file(name, kBackupChannel, FileKind::text_output, Access::unspecified, Sharing::shared);
  close_file(kBackupChannel);  // the backup now exists and is empty
  open_file(name, kBackupChannel, FileKind::record, Access::read_write, Sharing::shared, kAliasRecordLength);
  for (long n = 1; n <= count; ++n) store_record_bytes(kBackupChannel, n, state.alias.read_record_bytes(n));
  sync_file(kBackupChannel);
}

// Takes the alias file from every other program. Refused (70) while another
// program has the file open: the alias file is opened again as before and
// the failure goes on to the error exit.
ExclusiveHold take_alias_file(ManagerState& state) {
  const std::string& path = state.configuration.alias_file;
  try {
    return hold_alias_file(path, kAliasChannel);
  } catch (const RunError&) {
    try {
      state.alias.open_as_is(path, kAliasChannel);
    } catch (const RunError&) {
      // The refusal is what the sysop must see.
    }
    throw;
  }
}

}  // namespace

void init_new_file(ManagerState& state) {
  state.screen.write_line(" Initializing a NEW TNDM.NAM file");
  for (long n = 1; n <= kHeadRecords; ++n) state.alias.write_record(n, head_record_text());
}

std::string backup_name(std::string_view alias_file) {
  // Blanks at the end are no part of the name, as for every file name.
  alias_file = alias_file.substr(0, alias_file.find_last_not_of(' ') + 1);
  // Only the file's own name counts: a dot in a folder's name would put the
  // backup in another folder, over whatever file has that name there.
  size_t name_start = alias_file.find_last_of("/\\");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  size_t dot = alias_file.find('.', name_start);
  if (dot == std::string_view::npos) return std::string(alias_file) + ".BAK";
  return std::string(alias_file.substr(0, dot + 1)) + "BAK";
}

void pack_file(ManagerState& state) {
  // Ctrl-C or a closed terminal takes effect once the file is whole again.
  SignalHold signals;
  const std::string& path = state.configuration.alias_file;
  const std::string backup = backup_name(path);
  // The append lock lives on a descriptor of its own: it stays while the
  // alias file's channel is closed, emptied and opened again.
  AppendLock append_lock(kAliasChannel);
  forget_read_ahead(kAliasChannel);
  const long count = state.alias.count_on_disk();
  make_backup(state, backup, count);

  // The alias channel must be closed first: an open of the same file on
  // another descriptor of this process would refuse the exclusive open too.
  state.alias.close();
  ExclusiveHold hold = take_alias_file(state);
  // From the marker on, a pack stopped by a kill or a power loss is finished
  // by the next program that opens the file.
  make_pack_marker(path, backup);
  empty_alias_file(path, kAliasChannel);
  state.alias.open_as_is(path, kAliasChannel);
  write_surviving_records(kBackupChannel, count, state.alias);
  sync_file(kAliasChannel);
  remove_pack_marker(path);
  if (int error = hold.release(); error != 0) raise_errno(error);
  close_file(kBackupChannel);

  state.current_record = 1;
  state.reload = true;
}

}  // namespace tndm
