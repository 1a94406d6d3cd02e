/*
 * Checks an alias file record by record and collects one text per problem, each prefixed with its
 * record number by at. alias_problems checks the head records first, then hands each pair whose
 * first name is not blank to check_pair. check_pair runs the duplicate, name, flag and second-name
 * checks in a fixed order, so one record's problems always come out in that order. Two FirstPlaces
 * maps, one per name column, last for the whole scan, so a name seen again is reported against the
 * lower record that first held it. read_user_names builds the optional set of USERS names that
 * second-board names are looked up in.
 */
#include "manager/command/alias_check.h"

#include <unordered_map>

#include "common/board/user_record.h"
#include "common/runtime/file_access.h"
#include "manager/model/name_text.h"
#include "platform/charset/cp437.h"

namespace tndm {
namespace {

std::string at(long n, const std::string& problem) { return "record " + std::to_string(n) + ": " + problem; }

// Only ASCII a to z count; letters of the DOS set above 0x7F are not looked at.
bool has_lower_case(std::string_view name) { return name.find_first_of("abcdefghijklmnopqrstuvwxyz") != name.npos; }

bool has_control_byte(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// Where each name was first paired, to find it paired again.
using FirstPlaces = std::unordered_map<std::string, long>;

void check_name(std::vector<std::string>& problems, long n, const char* which, std::string_view name) {
  if (has_lower_case(name)) problems.push_back(at(n, std::string(which) + " name " + shown_name(name) + " has lower case letters"));
  if (has_control_byte(name)) problems.push_back(at(n, std::string(which) + " name " + shown_name(name) + " holds control bytes"));
}

void check_flag(std::vector<std::string>& problems, long n, const char* which, char flag) {
  if (flag != 'Y' && flag != 'N')
    problems.push_back(at(n, std::string(which) + " flag " + quoted(cp437_to_utf8(std::string_view(&flag, 1))) +
                                 " is neither Y nor N"));
}

void check_paired_again(std::vector<std::string>& problems, FirstPlaces& places, long n, std::string_view name,
                        const std::string& consequence, const char* which) {
  // emplace leaves the map unchanged on a duplicate and returns the entry already there, so
  // place->second is always the first record; a name in records 5, 9 and 12 reports 9 and 12, both
  // against 5.
  auto [place, added] = places.emplace(std::string(name), n);
  if (!added)
    problems.push_back(at(n, std::string(which) + " name " + shown_name(name) + " is paired in record " +
                                 std::to_string(place->second) + " too: " + consequence));
}

void check_pair(std::vector<std::string>& problems, long n, std::string_view record, FirstPlaces& firsts,
                FirstPlaces& seconds, const UserNames* users) {
  // The first name is the first kNameLength bytes and the second the next kNameLength; the flags
  // are read from the fixed offsets 50 and 51 below.
  std::string_view first = record.substr(0, kNameLength), second = record.substr(kNameLength, kNameLength);
  check_paired_again(problems, firsts, n, first, "the door uses the lower record", "first-board");
  // Blank second names are not tracked, so many pairs with an empty second name raise no
  // duplicate, only the empty-name problem.
  if (!is_blank(second))
    check_paired_again(problems, seconds, n, second, "two callers reach one second-board account", "second-board");
  check_name(problems, n, "first-board", first);
  check_name(problems, n, "second-board", second);
  check_flag(problems, n, "lock", record[50]);
  check_flag(problems, n, "allow", record[51]);
  // The empty case comes first, so a blank second name never also gets the byte-below-"1" problem.
  if (is_blank(second))
    problems.push_back(at(n, "second-board name is empty"));
  else if (static_cast<unsigned char>(first[0]) < '1' || static_cast<unsigned char>(second[0]) < '1')
    problems.push_back(at(n, "the next pack drops this pair: a name begins with a byte below \"1\""));
  if (users && !is_blank(second) && !users->contains(std::string(second)))
    problems.push_back(at(n, "second-board name " + shown_name(second) + " has no USERS record"));
}

}  // namespace

UserNames read_user_names(std::string_view path, int channel) {
  // A text open finds a missing file without creating it, as the record
  // open would.
  open_file(path, channel, FileKind::text_input, Access::read, Sharing::shared);
  close_file(channel);
  UserNames names;
  const long count = open_users(path, channel, Access::read);
  // The names go into a set, so a name held by several USERS records counts once.
  for (long n = 1; n <= count; ++n) names.emplace(read_user(channel, n).text(user_field::user_name));
  close_file(channel);
  return names;
}

std::vector<std::string> alias_problems(AliasFile& alias, long length, const UserNames* users) {
  std::vector<std::string> problems;
  // Only complete records are read; a trailing partial record is reported last, as record whole +
  // 1.
  const long whole = length / kAliasRecordLength;
  for (long n = 1; n <= kHeadRecords; ++n) {
    // A file too short for the head records gets one problem for each missing one instead of a
    // read past its end.
    if (n > whole)
      problems.push_back(at(n, "head record missing"));
    else if (alias.read_record_bytes(n) != head_record_text())
      problems.push_back(at(n, "not a head record (25 \"X\" twice, \"NY\")"));
  }
  FirstPlaces firsts, seconds;
  for (long n = kFirstPairRecord; n <= whole; ++n) {
    const std::string record = alias.read_record_bytes(n);
    if (is_blank(std::string_view(record).substr(0, kNameLength))) continue;  // deleted
    check_pair(problems, n, record, firsts, seconds, users);
  }
  if (long rest = length % kAliasRecordLength; rest != 0)
    problems.push_back(at(whole + 1, "cut short: the file ends " + std::to_string(rest) + " bytes into it"));
  return problems;
}

}  // namespace tndm
