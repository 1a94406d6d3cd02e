#include "recorder/recorder_run.h"

#include <string>

#include "common/alias/alias_file.h"
#include "common/board/callers_log.h"
#include "common/board/configuration.h"
#include "common/board/door_info.h"
#include "common/board/user_record.h"
#include "common/runtime/error_location.h"
#include "common/runtime/file_access.h"
#include "common/runtime/program.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "platform/os/clock.h"
#include "platform/screen/console.h"
#include "recorder/log_lines.h"
#include "recorder/new_pair.h"
#include "recorder/registration_day.h"

namespace tndm {
namespace {

constexpr const char* kModule = "TNDMLINK";

// Channel 1 carries three files in turn. The first board's door information
// stays on it from step 20 until step 40, so a failure in between leaves the
// log's channel taken and ends in the fatal report.
constexpr int kConfigurationChannel = 1;
constexpr int kDoorInfoChannel = 1;
constexpr int kUsersChannel = 2;
constexpr int kAliasChannel = 3;
constexpr int kLogChannel = 1;

// The steps' numbers, the lines a failure is reported at.
namespace step {
constexpr long settings = 10;
constexpr long door_information = 20;
constexpr long newest_user = 30;
constexpr long pair = 40;
constexpr long log_line = 50;
}  // namespace step

struct RecorderRun {
  std::string configuration_path;
  long line = 0;  // set through ErrorLocation; 0 before the first step
  Configuration configuration;
  NewPairFlags new_pair;  // new_pair_locked, new_pair_allowed
  DoorInfo door_info;
  long users_count = 0;
  UserRecord newest_user;
  AliasFile alias;
  long alias_count = 0;
  std::string first_board_name;
  std::string newest_user_name;
  bool name_unreadable = false;
  bool not_registered_now = false;  // the newest record was last on before yesterday
  bool pair_known = false;
  bool error_seen = false;
  std::string error_text;
};

void read_settings(RecorderRun& run) {
  ErrorLocation at(run.line, step::settings);
  // Filled item by item: the error path still needs the CALLERS log's path
  // when a later line is missing.
  read_configuration_into(run.configuration, run.configuration_path, kConfigurationChannel, Access::unspecified);
  run.new_pair = new_pair_flags(run.configuration.lock_policy, run.configuration.allow_policy);
}

void read_door_information(RecorderRun& run) {
  ErrorLocation at(run.line, step::door_information);
  open_file(run.configuration.first_pcboard_sys, kDoorInfoChannel, FileKind::byte, Access::read,
            Sharing::shared);
  // The length is kept as a 16-bit integer: a longer file overflows (6).
  int length = to_integer(static_cast<double>(file_length(kDoorInfoChannel)));
  run.door_info.image = read_bytes(kDoorInfoChannel, length);
}

void take_newest_user(RecorderRun& run) {
  ErrorLocation at(run.line, step::newest_user);
  run.users_count = open_users(run.configuration.second_users_file, kUsersChannel, Access::read);
  // The registration has just appended the caller's record as the last one.
  // An empty file asks for record 0: error 63.
  run.newest_user = read_user(kUsersChannel, run.users_count);
}

void record_pair(RecorderRun& run) {
  ErrorLocation at(run.line, step::pair);
  run.alias.open(run.configuration.alias_file, kAliasChannel);
  run.alias_count = run.alias.record_count();
  run.first_board_name = run.door_info.text(door_field::full_name);
  close_file(kDoorInfoChannel);
  run.newest_user_name = run.newest_user.text(user_field::user_name);

  // A PCBOARD.SYS that ends before the name does (a missing one is created
  // empty) gives a short name; stored, it would shift the second name and the
  // flags into the wrong fields.
  if (static_cast<long>(run.first_board_name.size()) < kNameLength) {
    run.name_unreadable = true;
    return;
  }
  // A registration writes its day into the new record. A newest record last
  // on any other day is somebody else's account: the caller did not register.
  if (!registered_today_or_yesterday(run.newest_user.text(user_field::last_date_on), current_clock().now())) {
    run.not_registered_now = true;
    return;
  }
  // The full scan runs outside the append lock: it is the long part, and
  // while this run has the file open records are only ever added at its end.
  run.pair_known = pair_known(run.alias, run.alias_count, run.first_board_name, run.newest_user_name);
  if (run.pair_known) return;
  // From here to the end of the append the lock is held, and the pairs other
  // recorders appended since the scan are checked too: a second-board name is
  // never paired twice. The place is taken afresh under the lock as well, so
  // no other program's record is written over.
  AppendLock lock(kAliasChannel);
  forget_read_ahead(kAliasChannel);
  run.pair_known = pair_known(run.alias, run.alias.count_on_disk(), run.first_board_name, run.newest_user_name,
                              run.alias_count + 1);
  if (run.pair_known) return;
  // A pair written into a file without its head records would stand where no
  // program looks for pairs, and the manager's set-up would write over it.
  run.alias.complete_head_records(lock);
  run.alias.append_record(new_pair_record(run.first_board_name, run.newest_user_name, run.new_pair), lock);
}

std::string log_text(const RecorderRun& run) {
  if (run.error_seen) return run.error_text;
  if (run.name_unreadable) return std::string(kNameUnreadableText);
  if (run.not_registered_now || run.pair_known) return std::string(kRefusedText);
  return pair_added_text(run.first_board_name, run.newest_user_name);
}

// The run's last step: the line, then every file closed with what it held.
void log_and_close(RecorderRun& run) {
  ErrorLocation at(run.line, step::log_line);
  open_callers_log(run.configuration.callers_log, kLogChannel);
  append_log_record(kLogChannel, recorder_log_record(log_text(run)));
  close_program_files();
}

}  // namespace

void run_recorder(std::string_view configuration_path) {
  RecorderRun run;
  run.configuration_path = configuration_path;
  for (;;) {
    try {
      if (!run.error_seen) {
        console().clear();
        read_settings(run);
        read_door_information(run);
        take_newest_user(run);
        record_pair(run);
      }
      log_and_close(run);
      return;
    } catch (const RunError& failure) {
      // The handler runs once; a failure on the way to the end after it is fatal.
      if (run.error_seen) fatal_report(failure.number(), run.line, kModule);
      run.error_seen = true;
      run.error_text = recorder_error_text(failure.number(), run.line);
      console().write_line(run.error_text);
      if (!failure.detail().empty()) console().write_line(failure.detail());
    }
  }
}

}  // namespace tndm
