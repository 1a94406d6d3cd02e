/*
 * Moves the current record by one step, by number, or by name. Each move reads its new record
 * through read_current, and none does so when the file has no records or the target is refused.
 */
#include "manager/model/navigation.h"

#include <algorithm>
#include <string>

#include "common/runtime/text.h"

namespace tndm {
namespace {

constexpr double kHighestGoTo = 32700;

}  // namespace

std::optional<long> find_name(ManagerState& state, NameField field, std::string_view name, DeletedPairs deleted) {
  const std::string key = pad_right(name, kNameLength);
  const FieldPlace place = field == NameField::first ? alias_field::first_name : alias_field::second_name;
  // The head records are searched like any other; names are compared in the
  // read-ahead, so the search copies no record.
  for (long from = 1; from <= state.alias.record_count();) {
    long n = state.alias.find(from, state.alias.record_count(), {{place, key}});
    if (n == 0) break;
    // A deleted match is passed over by searching again from the record after it. The loop
    // therefore ends at a live match, or when find returns 0.
    if (deleted == DeletedPairs::passed_over && state.alias.found_record().first_name == blanks(kNameLength)) {
      from = n + 1;
      continue;
    }
    return n;
  }
  return std::nullopt;
}

void next_record(ManagerState& state) {
  if (state.alias.record_count() < 1) return;
  // With 10 records and record 10 current, the increment gives 11, which is past the count, so
  // record 1 becomes current.
  if (++state.current_record > state.alias.record_count()) state.current_record = 1;
  read_current(state);
}

void previous_record(ManagerState& state) {
  if (state.alias.record_count() < 1) return;
  if (--state.current_record < 1) state.current_record = state.alias.record_count();
  read_current(state);
}

std::optional<long> go_to_target(std::string_view entry, long record_count) {
  double value = number_value(entry);
  // The negated comparison also refuses NaN. A value of 0 means that the entry has no leading
  // number, or that the number is zero.
  if (value == 0 || !(value <= kHighestGoTo)) return std::nullopt;
  // For example, "2.5" rounds to 2, "0.4" rounds to 0 and is refused, and "900" in a file of 40
  // records gives 40.
  double rounded = round_half_even(value);
  if (rounded < 1 || record_count < 1) return std::nullopt;
  return std::min(static_cast<long>(rounded), record_count);
}

void go_to_record(ManagerState& state, std::string_view entry) {
  std::optional<long> target = go_to_target(entry, state.alias.record_count());
  if (!target) return;
  state.current_record = *target;
  read_current(state);
}

}  // namespace tndm
