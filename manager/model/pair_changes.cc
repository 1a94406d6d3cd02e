/*
 * Flag setters and the delete only touch the in-memory record or the pending name. add_new_pair
 * first refuses a name with a leading blank; then, holding the append lock, it collects the live
 * names on disk and appends only when none clashes.
 */
#include "manager/model/pair_changes.h"

#include <utility>

#include "common/runtime/file_access.h"
#include "common/runtime/text.h"
#include "manager/model/name_text.h"
#include "manager/model/taken_names.h"

namespace tndm {
namespace {

char flag_char(bool yes) { return yes ? 'Y' : 'N'; }

void set_flag(ManagerState& state, char& flag, bool yes) {
  // A flag that already holds the wanted value leaves changed alone, so setting "Y" on "Y" causes
  // no write.
  if (flag == flag_char(yes)) return;
  flag = flag_char(yes);
  state.changed = true;
}

}  // namespace

void set_allow(ManagerState& state, bool allowed) { set_flag(state, state.current.allow_flag, allowed); }

void set_lock(ManagerState& state, bool locked) { set_flag(state, state.current.lock_flag, locked); }

// A toggle always changes the flag: "N" to "Y", anything else to "N".
void toggle_allow(ManagerState& state) { set_allow(state, state.current.allow_flag == 'N'); }

void toggle_lock(ManagerState& state) { set_lock(state, state.current.lock_flag == 'N'); }

void mark_deleted(ManagerState& state) {
  // The current fields keep the old first name until write_current copies these 25 blanks in.
  state.pending_first_name = blanks(kNameLength);
  state.changed = true;
}

long append_pair(ManagerState& state, const AliasRecord& pair) { return state.alias.append_record(pair.to_bytes()); }

NewPair add_new_pair(ManagerState& state, const AliasRecord& pair) {
  for (const auto& [field, name] : {std::pair{"first_name ", &pair.first_name}, {"second_name ", &pair.second_name}})
    if (std::string refusal = leading_blank_refusal(*name); !refusal.empty())
      return {0, field + shown_name(*name) + " " + refusal};
  // The bytes are built before the lock is taken, so an over-long name fails with 5 while holding
  // nothing.
  const std::string bytes = pair.to_bytes();
  AppendLock lock(state.alias.channel());
  forget_read_ahead(state.alias.channel());
  // Counting on disk, not from record_count, takes in pairs that other programs appended since the
  // last count.
  const TakenNames taken(state.alias, state.alias.count_on_disk());
  if (std::string clash = taken.clash(pair); !clash.empty()) return {0, clash};
  // Passing the lock to the append places the new pair under the same lock as the clash check.
  return {state.alias.append_record(bytes, lock), ""};
}

}  // namespace tndm
