#include "recorder/new_pair.h"

#include <algorithm>

#include "common/runtime/text.h"

namespace tndm {

bool pair_known(AliasFile& alias, long alias_count, std::string_view first_board_name,
                std::string_view newest_user_name, long first_record) {
  // The head records are never pairs; the scan stops at the count it is
  // given, whatever other programs appended since.
  return alias.find(std::max(first_record, kFirstPairRecord), alias_count,
                    {{alias_field::second_name, newest_user_name}, {alias_field::first_name, first_board_name}}) != 0;
}

std::string new_pair_record(std::string_view first_board_name, std::string_view newest_user_name,
                            NewPairFlags flags) {
  AliasRecord record{std::string(first_board_name), std::string(newest_user_name), flags.locked ? 'Y' : 'N',
                     flags.allowed ? 'Y' : 'N'};
  return record.to_bytes();
}

}  // namespace tndm
