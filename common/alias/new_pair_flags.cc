/*
 * Turns the sysop's two policy words into the lock and allow flags of a new pair, comparing each
 * word whole.
 */
#include "common/alias/new_pair_flags.h"

#include "common/runtime/text.h"

namespace tndm {

NewPairFlags new_pair_flags(std::string_view lock_policy, std::string_view allow_policy) {
  NewPairFlags flags;
  flags.locked = compare_text(lock_policy, "ALL") == 0;
  flags.allowed = compare_text(allow_policy, "ALL") == 0 || compare_text(allow_policy, "N") == 0;
  return flags;
}

}  // namespace tndm
