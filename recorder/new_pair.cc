#include "recorder/new_pair.h"

#include <algorithm>

#include "common/text.h"

namespace tndm {

NewPairFlags new_pair_flags(std::string_view lock_policy, std::string_view allow_policy) {
  NewPairFlags flags;
  flags.locked = compare_text(lock_policy, "ALL") == 0;
  flags.allowed = compare_text(allow_policy, "ALL") == 0 || compare_text(allow_policy, "N") == 0;
  return flags;
}

bool pair_known(AliasFile& alias, long alias_count, std::string_view first_board_name,
                std::string_view newest_user_name, long first_record) {
  // The head records are never pairs; the scan stops at the count it is
  // given, whatever other programs appended since.
  for (long r = std::max(first_record, kFirstPairRecord); r <= alias_count; ++r) {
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
