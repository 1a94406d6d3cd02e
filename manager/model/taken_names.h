// The names a new pair may not have: a first-board name or a second-board
// name that a live pair (not deleted, record 4 on) already has, since the
// door and the recorder would only ever see the lower of two such records.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/alias/alias_file.h"

namespace tndm {

// Why a name typed for a new pair cannot be stored as it is, or "": a name
// that begins with a blank is refused, since the next pack drops its pair.
std::string leading_blank_refusal(std::string_view name);

class TakenNames {
 public:
  // The names of the live pairs in records 4 to `last` of `alias`.
  TakenNames(AliasFile& alias, long last);

  // Why `pair` clashes with a live pair, or with a pair taken() before: ""
  // when it does not. A deleted pair (blank first name) clashes with none.
  std::string clash(const AliasRecord& pair) const;
  // Counts `pair`, unless deleted, as live, at `where` ("line 7").
  void take(const AliasRecord& pair, const std::string& where);

 private:
  std::map<std::string, std::string> first_names_, second_names_;  // stored name -> where it stands
};

}  // namespace tndm
