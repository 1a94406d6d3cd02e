/*
 * Turns tndmmgr's arguments into a CommandRequest in three passes: parse_command looks the command
 * word up in a table of shapes, sort_arguments splits the other words into positionals and known
 * options, and fill_request checks the counts and values the command needs and fills in the
 * request. Each pass stops at the first problem and returns it as one line of bad usage, so a
 * request comes back only when every check has passed. Two words can share a ManagerCommand, as
 * export and list do; fill_request tells them apart by the command word itself.
 */
#include "manager/command/command_line.h"

#include <algorithm>
#include <map>

#include "manager/model/name_text.h"

namespace tndm {

const char* const kCommandUsage =
    "Usage: tndmmgr [CONFIG]                         the full screen\n"
    "       tndmmgr [CONFIG] list [--csv | --json]   every pair from record 4 on\n"
    "       tndmmgr [CONFIG] export                  the same as list --csv\n"
    "       tndmmgr [CONFIG] add FIRST SECOND [--locked] [--not-allowed]\n"
    "       tndmmgr [CONFIG] delete|lock|unlock|allow|disallow NUMBER|--first NAME|--second NAME\n"
    "       tndmmgr [CONFIG] pack [--wait SECONDS]   retry a refused pack for up to SECONDS\n"
    "       tndmmgr [CONFIG] import [--wait SECONDS] FILE.csv\n"
    "                                                the columns list --csv writes; all rows or none\n"
    "       tndmmgr [CONFIG] import --replace [--wait SECONDS] FILE.csv\n"
    "                                                every pair replaced by the file's, safely as a pack\n"
    "       tndmmgr [CONFIG] check                   what is wrong with the alias file\n"
    "CONFIG is the configuration file (tndM.CFG in the current directory when none is\n"
    "given); a first argument counts as CONFIG when it is no command name, no option,\n"
    "and names a file that exists. Names are UTF-8 text, stored upper-cased in the DOS\n"
    "character set. Exit codes: 0 done, 1 refused or check found problems, 2 bad usage.";

const char* const kSeeAlso = "See tndmmgr(1) and tndm.cfg(5).";

namespace {

// The options a command takes: switches, and options that take a value.
struct CommandShape {
  // export maps to list, so it is the table key, not this field, that keeps the two apart.
  ManagerCommand command;
  // Switches stand alone; a valued option takes the argument that follows it.
  std::vector<std::string_view> switches;
  std::vector<std::string_view> valued;
};

// Built once on first use and keyed by the word exactly as typed, so lookups are case-sensitive.
const std::map<std::string_view, CommandShape>& shapes() {
  static const std::map<std::string_view, CommandShape> table = {
      {"list", {ManagerCommand::list, {"--csv", "--json"}, {}}},
      {"export", {ManagerCommand::list, {}, {}}},
      {"add", {ManagerCommand::add, {"--locked", "--not-allowed"}, {}}},
      {"delete", {ManagerCommand::remove, {}, {"--first", "--second"}}},
      {"lock", {ManagerCommand::lock, {}, {"--first", "--second"}}},
      {"unlock", {ManagerCommand::unlock, {}, {"--first", "--second"}}},
      {"allow", {ManagerCommand::allow, {}, {"--first", "--second"}}},
      {"disallow", {ManagerCommand::disallow, {}, {"--first", "--second"}}},
      {"pack", {ManagerCommand::pack, {}, {"--wait"}}},
      {"import", {ManagerCommand::import, {"--replace"}, {"--wait"}}},
      {"check", {ManagerCommand::check, {}, {}}},
  };
  return table;
}

bool contains(const std::vector<std::string_view>& list, std::string_view item) {
  for (std::string_view entry : list)
    if (entry == item) return true;
  return false;
}

// The arguments after the command, sorted into options and the rest.
struct Sorted {
  std::vector<std::string_view> positional;
  std::map<std::string_view, std::string_view> options;  // a switch maps to ""
  // Empty while the arguments are fine; the first problem found stops the sort.
  std::string bad_usage;
};

Sorted sort_arguments(std::string_view command, const CommandShape& shape,
                      const std::vector<std::string_view>& arguments) {
  Sorted sorted;
  bool options_ended = false;
  // Starts at 1 because arguments[0] is the command word.
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // A single "-", any word not starting with "--", and every word after "--" are positional,
    // e.g. "-x" or "SMITH".
    if (options_ended || argument.size() < 2 || argument.substr(0, 2) != "--") {
      sorted.positional.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (!contains(shape.switches, argument) && !contains(shape.valued, argument)) {
      sorted.bad_usage = std::string(command) + " has no option " + std::string(argument);
    } else if (sorted.options.contains(argument)) {
      sorted.bad_usage = std::string(argument) + " is given twice";
    } else if (contains(shape.switches, argument)) {
      sorted.options[argument] = "";
    } else if (i + 1 >= arguments.size()) {
      sorted.bad_usage = std::string(argument) + " needs a value";
    } else {
      // The next word is taken as the value even when it starts with "--": "pack --wait --x" sets
      // --wait to "--x", and the loop goes on after it.
      sorted.options[argument] = arguments[++i];
    }
    if (!sorted.bad_usage.empty()) break;
  }
  return sorted;
}

// A whole number of at most `digits` digits after its leading zeros, or -1.
long whole_number(std::string_view text, size_t digits) {
  // Digits only: a sign, a space or empty text gives -1.
  if (text.empty() || text.find_first_not_of("0123456789") != text.npos) return -1;
  // For all zeros find_first_not_of gives npos, which min clamps to the size, leaving significant
  // empty and the value 0; "000120" with 3 digits gives 120, while "1234" gives -1.
  const std::string_view significant = text.substr(std::min(text.find_first_not_of('0'), text.size()));
  // Bounding the significant digits keeps stol in range however many leading zeros are given.
  if (significant.size() > digits) return -1;
  return significant.empty() ? 0 : std::stol(std::string(significant));
}

// A name argument as stored; the refusal goes to `bad_usage`.
std::string name_argument(std::string_view what, std::string_view text, std::string& bad_usage) {
  NameInput input = name_from_text(text);
  // A name that converts cleanly to nothing is refused as well, so no command gets an empty name.
  if (input.refusal.empty() && input.name.empty()) input.refusal = "is empty";
  // The message quotes the text as typed, not as converted.
  if (!input.refusal.empty()) bad_usage = std::string(what) + " " + quoted(text) + " " + input.refusal;
  return input.name;
}

std::string fill_request(CommandRequest& request, std::string_view command, const Sorted& sorted) {
  const std::vector<std::string_view>& positional = sorted.positional;
  // `what` names the arguments the command takes, "" for none.
  auto expect_positional = [&](size_t count, const char* what) -> std::string {
    // count 0 appends what directly, so pack's text reads "pack takes no arguments but --wait
    // SECONDS"; add with three words gives "add takes only FIRST and SECOND".
    if (positional.size() == count) return "";
    if (count == 0) return std::string(command) + " takes no arguments" + what;
    return std::string(command) + (positional.size() < count ? " needs " : " takes only ") + what;
  };
  std::string bad_usage;
  switch (request.command) {
    case ManagerCommand::list:
      // Both switches are valid for list, so their exclusion is checked here rather than in
      // sort_arguments.
      if (sorted.options.contains("--csv") && sorted.options.contains("--json"))
        return "--csv and --json exclude each other";
      // With neither switch the format stays the request's default, table.
      if (command == "export" || sorted.options.contains("--csv")) request.format = ListFormat::csv;
      if (sorted.options.contains("--json")) request.format = ListFormat::json;
      return expect_positional(0, "");
    case ManagerCommand::add:
      if (std::string problem = expect_positional(2, "FIRST and SECOND"); !problem.empty()) return problem;
      request.first_name = name_argument("FIRST", positional[0], bad_usage);
      // SECOND is converted only when FIRST passed, so only the first refusal is reported.
      if (bad_usage.empty()) request.second_name = name_argument("SECOND", positional[1], bad_usage);
      request.locked = sorted.options.contains("--locked");
      request.not_allowed = sorted.options.contains("--not-allowed");
      return bad_usage;
    case ManagerCommand::remove:
    case ManagerCommand::lock:
    case ManagerCommand::unlock:
    case ManagerCommand::allow:
    case ManagerCommand::disallow: {
      // Options count together with positionals, so exactly one way of choosing the pair is
      // allowed; "lock 7 --first A" gives two and is refused.
      const size_t given = positional.size() + sorted.options.size();
      if (given != 1) return std::string(command) + " needs one of NUMBER, --first NAME, --second NAME";
      if (!positional.empty()) {
        // At most nine significant digits; whole_number gives 0 for zeros and -1 for anything
        // unreadable, and the check below refuses both.
        request.pair.number = whole_number(positional[0], 9);
        if (request.pair.number < 1) return "NUMBER " + quoted(positional[0]) + " is no record number";
        return "";
      }
      // With one option and no positional, that option is the only entry, either --first or
      // --second.
      const auto& [option, value] = *sorted.options.begin();
      request.pair.by = option == "--first" ? PairChoice::By::first_name : PairChoice::By::second_name;
      request.pair.name = name_argument("NAME", value, bad_usage);
      return bad_usage;
    }
    case ManagerCommand::pack:
    case ManagerCommand::import:
      if (auto wait = sorted.options.find("--wait"); wait != sorted.options.end()) {
        // At most six significant digits, so the cast to int cannot overflow; "0" means a refusal
        // is not tried again.
        long seconds = whole_number(wait->second, 6);
        if (seconds < 0) return "SECONDS " + quoted(wait->second) + " is no whole number";
        request.wait_seconds = static_cast<int>(seconds);
      }
      // pack stops here; only import goes on to --replace and the file.
      if (request.command == ManagerCommand::pack) return expect_positional(0, " but --wait SECONDS");
      request.replace = sorted.options.contains("--replace");
      if (std::string problem = expect_positional(1, "FILE.csv"); !problem.empty()) return problem;
      request.file = std::string(positional[0]);
      return "";
    case ManagerCommand::check:
      return expect_positional(0, "");
  }
  return "";
}

}  // namespace

bool is_command_name(std::string_view word) { return shapes().contains(word); }

ParsedRequest parse_command(const std::vector<std::string_view>& arguments) {
  // Without a command word nothing else is looked at.
  if (arguments.empty()) return {std::nullopt, "no command"};
  auto shape = shapes().find(arguments[0]);
  if (shape == shapes().end()) return {std::nullopt, "no command " + quoted(arguments[0])};
  // arguments is passed whole; sort_arguments skips its first element.
  Sorted sorted = sort_arguments(arguments[0], shape->second, arguments);
  if (!sorted.bad_usage.empty()) return {std::nullopt, sorted.bad_usage};
  CommandRequest request;
  request.command = shape->second.command;
  if (std::string bad_usage = fill_request(request, arguments[0], sorted); !bad_usage.empty())
    return {std::nullopt, bad_usage};
  return {request, ""};
}

}  // namespace tndm
