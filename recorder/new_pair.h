// What the recorder decides for a caller who has just been through the second
// board's new-user registration: the flags a new pair gets from the sysop's
// policy words, whether either name already has a pair, and the pair's record.
#pragma once

#include <string>
#include <string_view>

#include "common/alias/alias_file.h"
#include "common/alias/new_pair_flags.h"

namespace tndm {

// True when a pair record from record `first_record` (never below 4) up to
// `alias_count` holds `newest_user_name` as its second name or
// `first_board_name` as its first name. Deleted records (blank first name) are
// looked at like any other, so a deleted pair still claims its second name.
// Read failures throw RunError.
bool pair_known(AliasFile& alias, long alias_count, std::string_view first_board_name,
                std::string_view newest_user_name, long first_record = kFirstPairRecord);

// The 52-byte record of the new pair. Names longer than 25 bytes: error 5.
std::string new_pair_record(std::string_view first_board_name, std::string_view newest_user_name,
                            NewPairFlags flags);

}  // namespace tndm
