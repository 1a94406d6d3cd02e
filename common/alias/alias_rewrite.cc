#include "common/alias/alias_rewrite.h"

#include "common/runtime/run_error.h"

namespace tndm {
namespace {

bool survives_pack(std::string_view record) {
  return static_cast<unsigned char>(record[0]) >= '1' && static_cast<unsigned char>(record[kNameLength]) >= '1';
}

}  // namespace

ExclusiveHold hold_alias_file(std::string_view alias_file, int channel) {
  // A byte open reads and changes nothing: the hold is all it is for.
  open_file(alias_file, channel, FileKind::byte, Access::read, Sharing::none);
  try {
    ExclusiveHold hold = keep_exclusive_hold(channel);
    close_file(channel);
    return hold;
  } catch (const RunError&) {
    try {
      close_file(channel);
    } catch (const RunError&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

void empty_alias_file(std::string_view alias_file, int channel) {
  // Shared: under this process's own exclusive hold a shared open takes no
  // lock of its own, where another exclusive one would be refused.
  open_file(alias_file, channel, FileKind::text_output, Access::unspecified, Sharing::shared);
  close_file(channel);  // nothing written: the file is now empty
}

void write_surviving_records(int backup_channel, long count, AliasFile& alias) {
  long surviving = 0;
  for (long n = 1; n <= count; ++n) {
    std::string_view record = fetch_record_view(backup_channel, n);
    if (n <= kHeadRecords || survives_pack(record)) alias.write_record(++surviving, record);
  }
}

void write_restored_records(int backup_channel, long count, AliasFile& alias) {
  for (long n = 1; n <= count; ++n) alias.write_record(n, fetch_record_view(backup_channel, n));
}

}  // namespace tndm
