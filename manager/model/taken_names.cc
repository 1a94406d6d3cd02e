/*
 * Collects the names of the live pairs into two tables keyed by the 25-byte padded name, then
 * checks a new pair against them. A pair whose first name is blank is never collected and never
 * clashes.
 */
#include "manager/model/taken_names.h"

#include "common/runtime/text.h"
#include "manager/model/name_text.h"

namespace tndm {

std::string leading_blank_refusal(std::string_view name) {
  return !name.empty() && name.front() == ' ' ? "begins with a blank, and the next pack would drop the pair" : "";
}

TakenNames::TakenNames(AliasFile& alias, long last) {
  // The scan starts at kFirstPairRecord, so the head records are never taken as names.
  for (long n = kFirstPairRecord; n <= last; ++n) take(alias.read_record(n), "record " + std::to_string(n));
}

std::string TakenNames::clash(const AliasRecord& pair) const {
  const std::string first = pad_right(pair.first_name, kNameLength);
  if (is_blank(first)) return "";
  // The first name is checked first, so a pair that clashes on both names reports only its first
  // name.
  if (auto taken = first_names_.find(first); taken != first_names_.end())
    return "first_name " + shown_name(first) + " already has a pair (" + taken->second + ")";
  const std::string second = pad_right(pair.second_name, kNameLength);
  if (auto taken = second_names_.find(second); taken != second_names_.end())
    return "second_name " + shown_name(second) + " already has a pair (" + taken->second + ")";
  return "";
}

void TakenNames::take(const AliasRecord& pair, const std::string& where) {
  const std::string first = pad_right(pair.first_name, kNameLength);
  // A blank first name marks a deleted pair, so that pair's second name is left free as well.
  if (is_blank(first)) return;
  first_names_.emplace(first, where);
  second_names_.emplace(pad_right(pair.second_name, kNameLength), where);
}

}  // namespace tndm
