// Choosing the current record: Enter alone (next), "-" (previous), a number
// (go to it), and the look-up of a pair by its first or its second name that
// S and F (manager/screen/name_search.h) and the command line make. None of
// them writes to the file.
#pragma once

#include <optional>
#include <string_view>

#include "manager/model/manager_state.h"

namespace tndm {

// The next record, from the last back to record 1. With no records at all
// the screen stays as it is.
void next_record(ManagerState& state);
// The previous record, from record 1 round to the last. With no records at
// all the screen stays as it is.
void previous_record(ManagerState& state);

// The record a go-to entry (upper-cased) leads to, or nullopt when it leads
// nowhere: the number the entry begins with, rounded half to even, and at
// most `record_count`. An entry that begins with no number (0), a number above
// 32700, one that rounds below 1, and any number in a file of no records lead
// nowhere, so a mistyped number never ends the program.
std::optional<long> go_to_target(std::string_view entry, long record_count);
void go_to_record(ManagerState& state, std::string_view entry);

enum class NameField { first, second };
// Whether a look-up by name passes over deleted pairs (blank first name).
enum class DeletedPairs { included, passed_over };

// The first record, from record 1 to record_count (head records included),
// whose whole 25-byte first or second name equals `name` blank-filled (the
// caller brings it to at most 25 bytes); nullopt when there is none. Reads
// the file, changes nothing.
std::optional<long> find_name(ManagerState& state, NameField field, std::string_view name,
                              DeletedPairs deleted = DeletedPairs::included);

}  // namespace tndm
