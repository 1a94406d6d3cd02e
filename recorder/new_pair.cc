#include "recorder/new_pair.h"

#include "common/text.h"

namespace tndm {

bool pair_known(AliasFile& alias, long alias_count, std::string_view first_board_name,
                std::string_view newest_user_name) {
  // The head records are never pairs; the scan stops at the count taken when
  // the file was opened, whatever other programs appended since.
  for (long r = kFirstPairRecord; r <= alias_count; ++r) {
    std::string_view record = alias.view_record(r);
    if (same_name(AliasRecord::second_name_in(record), newest_user_name) ||
        same_name(AliasRecord::first_name_in(record), first_board_name))
      return true;
  }
  return false;
}

std::string new_pair_record(std::string_view first_board_name, std::string_view newest_user_name,
                            NewPairFlags flags) {
  AliasRecord record{std::string(first_board_name), std::string(newest_user_name), flags.locked ? 'Y' : 'N',
                     flags.allowed ? 'Y' : 'N'};
  return record.to_bytes();
}

}  // namespace tndm
