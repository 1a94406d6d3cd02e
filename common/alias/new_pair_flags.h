// The flags the recorder gives a new pair, read from the sysop's policy
// words. Kept apart from the recorder so that a check of the configuration
// tells exactly what the recorder will do.
#pragma once

#include <string_view>

namespace tndm {

struct NewPairFlags {
  bool locked = false;   // lock flag "Y"
  bool allowed = false;  // allow flag "Y"
};

// Each policy word is compared as the whole line, exactly: a new pair is
// locked only when `lock_policy` is "ALL", and allowed when `allow_policy` is
// "ALL" or "N" ("Y", lower case or a trailing blank give "not allowed").
NewPairFlags new_pair_flags(std::string_view lock_policy, std::string_view allow_policy);

}  // namespace tndm
