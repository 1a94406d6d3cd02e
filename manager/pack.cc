#include "manager/pack.h"

#include "common/file_access.h"
#include "common/run_error.h"

namespace tndm {
namespace {

// A record survives the pack when both names begin with a byte of "1" (0x31)
// or above: a deleted pair (blank first name) does not, nor a pair whose
// name begins with a control byte, a blank, a mark from "!" to "/", or "0".
bool survives(std::string_view record) {
  return static_cast<unsigned char>(record[0]) >= '1' && static_cast<unsigned char>(record[kNameLength]) >= '1';
}

void store_as(int channel, long n, std::string_view bytes) {
  set_field(define_fields(channel, {kAliasRecordLength})[0], bytes);
  store_record(channel, n);
}

// Copies records 1 to `count` of the alias file to a fresh backup file, left
// open on its channel and flushed to disk.
void make_backup(ManagerState& state, const std::string& name, long count) {
  open_file(name, kBackupChannel, FileKind::text_output, Access::unspecified, Sharing::shared);
  close_file(kBackupChannel);  // the backup now exists and is empty
  open_file(name, kBackupChannel, FileKind::record, Access::read_write, Sharing::shared, kAliasRecordLength);
  for (long n = 1; n <= count; ++n) store_as(kBackupChannel, n, state.alias.read_record_bytes(n));
  sync_file(kBackupChannel);
}

// Empties the alias file through an open that no other program may share,
// and keeps that exclusive hold past the close. Refused (70) while another
// program has the file open: the alias file is opened again as before and
// the failure goes on to the error exit.
ExclusiveHold empty_alias_file(ManagerState& state) {
  const std::string& path = state.configuration.alias_file;
  try {
    open_file(path, kAliasChannel, FileKind::text_output, Access::unspecified, Sharing::none);
  } catch (const RunError&) {
    try {
      state.alias.open(path, kAliasChannel);
    } catch (const RunError&) {
      // The refusal is what the sysop must see.
    }
    throw;
  }
  ExclusiveHold hold = keep_exclusive_hold(kAliasChannel);
  close_file(kAliasChannel);  // nothing written: the file is now empty
  return hold;
}

}  // namespace

void init_new_file(ManagerState& state) {
  state.screen.write_line(" Initializing a NEW TNDM.NAM file");
  for (long n = 1; n <= kHeadRecords; ++n) state.alias.write_record(n, head_record_text());
  state.record_count = kHeadRecords;
}

std::string backup_name(std::string_view alias_file) {
  // Only the file's own name counts: a dot in a folder's name would put the
  // backup in another folder, over whatever file has that name there.
  size_t name_start = alias_file.find_last_of("/\\");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  size_t dot = alias_file.find('.', name_start);
  if (dot == std::string_view::npos) return std::string(alias_file) + ".BAK";
  return std::string(alias_file.substr(0, dot + 1)) + "BAK";
}

void pack_file(ManagerState& state) {
  const std::string backup = backup_name(state.configuration.alias_file);
  // The append lock lives on a descriptor of its own: it stays while the
  // alias file's channel is closed, emptied and opened again.
  AppendLock append_lock(kAliasChannel);
  forget_read_ahead(kAliasChannel);
  const long count = state.alias.count_on_disk();
  make_backup(state, backup, count);

  // The alias channel must be closed first: an open of the same file on
  // another descriptor of this process would refuse the emptying open too.
  state.alias.close();
  ExclusiveHold hold = empty_alias_file(state);
  state.alias.open(state.configuration.alias_file, kAliasChannel);

  long surviving = 0;
  for (long n = 1; n <= count; ++n) {
    fetch_record(kBackupChannel, n);
    std::string record = record_buffer(kBackupChannel);
    if (survives(record)) state.alias.write_record(++surviving, record);
  }
  state.record_count = surviving;
  state.alias.set_record_count(surviving);
  if (int error = hold.release(); error != 0) throw RunError(error_from_errno(error));
  close_file(kBackupChannel);

  state.current_record = 1;
  state.reload = true;
}

}  // namespace tndm
