// What is wrong with an alias file, record by record, for `tndmmgr check`.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "common/alias/alias_file.h"

namespace tndm {

// The 25-byte user names of a USERS file.
using UserNames = std::unordered_set<std::string>;

// Reads the user name of every record of the USERS file at `path` on
// `channel`, which is closed again. The file is not created: a missing one
// fails with 53; otherwise the runtime's number for the cause.
UserNames read_user_names(std::string_view path, int channel);

// One text for each problem, in record order ("record 7: ..."):
// - records 1 to 3 missing, or not the head record text;
// - a last record cut short (the file length is no whole number of records);
// and for every pair from record 4 on that is not deleted:
// - a first-board name paired again after a lower record (the door uses the
//   lower one), a second-board name paired again (two callers reach one
//   second-board account);
// - a name with lower case letters or control bytes;
// - a lock or allow flag other than "Y" and "N";
// - an empty second-board name, or a name the next pack drops (it begins
//   with a byte below "1");
// - with `users`, a second-board name that has no USERS record.
// Deleted pairs (blank first name) are passed over: nobody reaches them and
// the next pack drops them. Reads the records of `alias` (open, holding
// `length` bytes) and changes nothing.
std::vector<std::string> alias_problems(AliasFile& alias, long length, const UserNames* users);

}  // namespace tndm
