#include "manager/command/command_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include "common/board/configuration.h"
#include "common/runtime/file_access.h"
#include "common/runtime/program.h"
#include "common/runtime/run_error.h"
#include "manager/command/alias_check.h"
#include "manager/command/command_line.h"
#include "manager/command/import_change.h"
#include "manager/command/pair_import.h"
#include "manager/command/pair_listing.h"
#include "manager/model/manager_state.h"
#include "manager/model/name_text.h"
#include "manager/model/navigation.h"
#include "manager/model/pack.h"
#include "manager/model/pair_changes.h"
#include "manager/model/start_up.h"
#include "platform/os/clock.h"

namespace tndm {
namespace {

// The CSV file, the USERS file, and the look whether a file exists, in turn.
constexpr int kSideChannel = 3;

std::string failure_line(int number, const std::string& doing) {
  return "tndmmgr: error " + std::to_string(number) + " (" + error_text(number) + ") while " + doing + "\n";
}

// A failure whose detail says more than its number's text says it instead.
std::string failure_line(const RunError& failure, const std::string& doing) {
  if (failure.detail().empty()) return failure_line(failure.number(), doing);
  return "tndmmgr: error " + std::to_string(failure.number()) + " while " + doing + ": " + failure.detail() + "\n";
}

// Fails with 53 when `path` does not exist, and creates nothing: the record
// and byte opens would create a missing file.
void require_file(const std::string& path) {
  open_file(path, kSideChannel, FileKind::text_input, Access::read, Sharing::shared);
  close_file(kSideChannel);
}

// One command's run on a manager state of its own, with no screen and no
// keyboard: the commands used here ask nothing.
class CommandRun {
 public:
  explicit CommandRun(std::string_view configuration_path) {
    state_.configuration_path = configuration_path;
  }

  // The exit code; every file is closed.
  int run(const CommandRequest& request) {
    try {
      int exit_code = carry_out(request);
      close_all_files();
      return exit_code;
    } catch (const RunError& failure) {
      errors += failure_line(failure, doing_);
    }
    try {
      close_all_files();
    } catch (const RunError& failure) {
      errors += failure_line(failure.number(), "closing the files");
    }
    return 1;
  }

  std::string output, errors;

 private:
  const std::string& alias_name() const { return state_.configuration.alias_file; }
  // Line 12 may be empty (error 52): the message still says which file.
  std::string opening_alias() const {
    return "opening the alias file" + (alias_name().empty() ? "" : " " + alias_name());
  }

  int carry_out(const CommandRequest& request) {
    doing_ = "reading " + configuration_as_found(state_.configuration_path);
    read_manager_configuration(state_);
    switch (request.command) {
      case ManagerCommand::list:
        return list(request.format);
      case ManagerCommand::check:
        return check();
      case ManagerCommand::import:
        return request.replace ? import_replacing(request.file, request.wait_seconds)
                               : import(request.file, request.wait_seconds);
      case ManagerCommand::add:
        open_for_change();
        return add(request);
      case ManagerCommand::pack:
        open_for_change();
        return pack(request.wait_seconds);
      default:
        open_for_change();
        return change_pair(request);
    }
  }

  // As the screen opens it: created when missing, head records when short.
  void open_for_change() {
    doing_ = opening_alias();
    open_alias_file(state_);
  }

  void open_existing() {
    doing_ = opening_alias();
    require_file(alias_name());
    state_.alias.open(alias_name(), kAliasChannel);
  }

  int list(ListFormat format) {
    open_existing();
    doing_ = "reading " + alias_name();
    PairListing listing(format);
    output += listing.start();
    for (long n = kFirstPairRecord; n <= state_.alias.record_count(); ++n) output += listing.pair(n, state_.alias.read_record_bytes(n));
    output += listing.end();
    return 0;
  }

  int add(const CommandRequest& request) {
    doing_ = "adding a pair to " + alias_name();
    AliasRecord pair{request.first_name, request.second_name, request.locked ? 'Y' : 'N',
                     request.not_allowed ? 'N' : 'Y'};
    NewPair added = add_new_pair(state_, pair);
    if (!added.refusal.empty()) {
      errors += "tndmmgr: " + added.refusal + ": nothing added\n";
      return 1;
    }
    output += "added record " + std::to_string(added.record) + "\n";
    return 0;
  }

  // The record a change is for, or nullopt with the refusal reported.
  std::optional<long> chosen_record(const PairChoice& choice) {
    std::optional<long> chosen = find_record(choice);
    if (chosen && *chosen <= kHeadRecords) {
      errors += "tndmmgr: record " + std::to_string(*chosen) + " is a head record: records 1 to " +
                std::to_string(kHeadRecords) + " stay as they are\n";
      return std::nullopt;
    }
    return chosen;
  }

  std::optional<long> find_record(const PairChoice& choice) {
    if (choice.by == PairChoice::By::number) {
      if (choice.number <= state_.alias.record_count()) return choice.number;
      errors += "tndmmgr: no record " + std::to_string(choice.number) + ": " + alias_name() + " holds " +
                std::to_string(state_.alias.record_count()) + " records\n";
      return std::nullopt;
    }
    doing_ = "searching " + alias_name();
    const bool first = choice.by == PairChoice::By::first_name;
    std::optional<long> found =
        find_name(state_, first ? NameField::first : NameField::second, choice.name, DeletedPairs::passed_over);
    if (!found)
      errors += std::string("tndmmgr: no pair has the ") + (first ? "first" : "second") + "-board name " +
                shown_name(choice.name) + " in " + alias_name() + "\n";
    return found;
  }

  // Makes the change of `command` on the current pair, as D, L and A make
  // theirs; returns what was done, for the message.
  const char* change_current(ManagerCommand command) {
    switch (command) {
      case ManagerCommand::remove:
        mark_deleted(state_);
        return "deleted";
      case ManagerCommand::lock:
        set_lock(state_, true);
        return "locked";
      case ManagerCommand::unlock:
        set_lock(state_, false);
        return "unlocked";
      case ManagerCommand::allow:
        set_allow(state_, true);
        return "allowed";
      default:
        set_allow(state_, false);
        return "disallowed";
    }
  }

  int change_pair(const CommandRequest& request) {
    std::optional<long> n = chosen_record(request.pair);
    if (!n) return 1;
    const std::string record = "record " + std::to_string(*n);
    state_.current_record = *n;
    doing_ = "reading " + record + " of " + alias_name();
    read_current(state_);
    const char* done = change_current(request.command);
    if (!state_.changed) {
      output += record + " was " + done + " already\n";
      return 0;
    }
    doing_ = "writing " + record + " of " + alias_name();
    write_current(state_);
    output += record + " " + done + "\n";
    return 0;
  }

  // Runs `whole_file_change`; with `wait_seconds`, a change refused (70)
  // because another program has the file open is tried again every second
  // until the time is up. A refusal comes before the backup is made, so a
  // try costs nothing.
  void waiting(int wait_seconds, const std::function<void()>& whole_file_change) {
    for (int waited = 0;; ++waited) {
      try {
        whole_file_change();
        return;
      } catch (const RunError& failure) {
        if (failure.number() != error::permission_denied || waited >= wait_seconds) throw;
      }
      // A refused change opens the alias file again; should that have
      // failed, this open reports why.
      if (!channel_is_open(kAliasChannel)) state_.alias.open(alias_name(), kAliasChannel);
      current_clock().sleep_for(std::chrono::seconds(1));
    }
  }

  int pack(int wait_seconds) {
    doing_ = "packing " + alias_name();
    waiting(wait_seconds, [&] { pack_file(state_); });
    output += "packed " + alias_name() + ": " + std::to_string(state_.alias.record_count()) + " records kept, the backup is " +
              backup_name(alias_name()) + "\n";
    return 0;
  }

  // The rows of the CSV file, at most as many as an alias file of head
  // records takes; false with the problems reported when there are any.
  bool read_rows(const std::string& file, ImportRows& rows) {
    doing_ = "reading " + file;
    rows = read_import_file(file, kSideChannel, kMostAliasRecords - kHeadRecords);
    return report_rows(file, rows.problems);
  }

  bool report_rows(const std::string& file, const std::vector<std::string>& problems) {
    if (problems.empty()) return true;
    for (const std::string& problem : problems) errors += "tndmmgr: " + file + " " + problem + "\n";
    errors += "tndmmgr: nothing imported\n";
    return false;
  }

  int import(const std::string& file, int wait_seconds) {
    ImportRows rows;
    if (!read_rows(file, rows)) return 1;
    open_for_change();
    doing_ = "adding pairs to " + alias_name();
    std::vector<std::string> refused;
    waiting(wait_seconds, [&] { refused = append_rows(state_, rows); });
    if (!report_rows(file, refused)) return 1;
    output += "imported " + std::to_string(rows.pairs.size()) + " pairs\n";
    return 0;
  }

  int import_replacing(const std::string& file, int wait_seconds) {
    ImportRows rows;
    if (!read_rows(file, rows)) return 1;
    // Only the rows are compared: the pairs in the file go.
    if (!report_rows(file, refused_rows(rows, state_.alias, 0))) return 1;
    open_for_change();
    doing_ = "replacing the pairs of " + alias_name();
    waiting(wait_seconds, [&] { replace_pairs(state_, rows); });
    output += "replaced the pairs of " + alias_name() + " by " + std::to_string(rows.pairs.size()) +
              " pairs, the backup is " + backup_name(alias_name()) + "\n";
    return 0;
  }

  int check() {
    open_existing();
    const std::string& users_file = state_.configuration.second_users_file;
    std::optional<UserNames> users;
    doing_ = "reading " + users_file;
    try {
      users = read_user_names(users_file, kSideChannel);
    } catch (const RunError& failure) {
      close_file(kSideChannel);
      output += "note: second-board names not looked up: error " + std::to_string(failure.number()) + " (" +
                error_text(failure.number()) + ") while reading " + users_file + "\n";
    }
    doing_ = "reading " + alias_name();
    std::vector<std::string> problems =
        alias_problems(state_.alias, file_length(kAliasChannel), users ? &*users : nullptr);
    for (const std::string& problem : problems) output += problem + "\n";
    output += alias_name() + ": " + (problems.empty() ? "no" : std::to_string(problems.size())) +
              (problems.size() == 1 ? " problem" : " problems") + "\n";
    return problems.empty() ? 0 : 1;
  }

  ManagerState state_;
  std::string doing_;
};

}  // namespace

CommandResult run_command(const std::vector<std::string_view>& arguments, std::string_view configuration_path) {
  ParsedRequest parsed = parse_command(arguments);
  if (!parsed.request) return {2, "", "tndmmgr: " + parsed.bad_usage + "\n" + kCommandUsage + "\n" + kSeeAlso + "\n"};
  CommandRun run(configuration_path);
  int exit_code = run.run(*parsed.request);
  return {exit_code, std::move(run.output), std::move(run.errors)};
}

int run_command_line(const std::vector<std::string_view>& arguments, std::string_view configuration_path) {
  CommandResult result = run_command(arguments, configuration_path);
  // The output is the command's data (a listing, an export), so a write that
  // fails is a failure of the command, unlike a screen line.
  errno = 0;
  if (std::fwrite(result.output.data(), 1, result.output.size(), stdout) != result.output.size() ||
      std::fflush(stdout) != 0) {
    result.errors += failure_line(error_from_errno(errno), "writing standard output");
    result.exit_code = std::max(result.exit_code, 1);
  }
  std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
  return result.exit_code;
}

}  // namespace tndm
