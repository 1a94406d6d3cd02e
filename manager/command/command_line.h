// tndmmgr's commands on the command line, read from the arguments into a
// request. Everything about the arguments themselves is checked here, before
// any file is touched; what depends on the files is left to the run.
//
//   list [--csv | --json]          export
//   add FIRST SECOND [--locked] [--not-allowed]
//   delete | lock | unlock | allow | disallow  NUMBER | --first NAME | --second NAME
//   pack [--wait SECONDS]          import [--replace] [--wait SECONDS] FILE.csv
//   check
//
// Options may stand anywhere after the command; "--" ends them, so a name
// may begin with "-".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/command/pair_listing.h"

namespace tndm {

enum class ManagerCommand { list, add, remove, lock, unlock, allow, disallow, pack, import, check };

// Which pair a change is for: by record number, or the first pair (not
// deleted) with that first-board or second-board name.
struct PairChoice {
  enum class By { number, first_name, second_name };
  By by = By::number;
  long number = 0;
  std::string name;  // bytes of the DOS set, upper-cased
};

struct CommandRequest {
  ManagerCommand command = ManagerCommand::list;
  ListFormat format = ListFormat::table;  // list; export is list --csv
  std::string first_name, second_name;    // add, as they are stored
  bool locked = false, not_allowed = false;
  PairChoice pair;                        // delete, lock, unlock, allow, disallow
  int wait_seconds = 0;                   // pack, import
  std::string file;                       // import
  bool replace = false;                   // import --replace
};

// The request, or why the arguments are bad usage (one line, no program name).
struct ParsedRequest {
  std::optional<CommandRequest> request;
  std::string bad_usage;
};

// `arguments` are the program's arguments without its name, the command
// first. Names are converted and checked as manager/model/name_text.h says and may
// not be empty; NUMBER is a whole number from 1; SECONDS a whole number.
ParsedRequest parse_command(const std::vector<std::string_view>& arguments);

// Whether `word` is the name of a command ("list", "pack", ...).
bool is_command_name(std::string_view word);

// The lines of the usage that name the configuration file and the commands,
// and the line that points to the manual pages.
extern const char* const kCommandUsage;
extern const char* const kSeeAlso;

}  // namespace tndm
