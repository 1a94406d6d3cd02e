/*
 * Builds the item lines of the check report from a configuration the door's reader has already
 * loaded into RunState. check_items walks items 1 to 23 in order and gives each a verdict string.
 * Each file item goes through check_file with a FileUse that describes how the door opens that
 * file, and every helper adds its warnings and failures to the same CheckReport as it goes. Some
 * items get more than the open check: the first PCBOARD.SYS is loaded on a copy of the run, the
 * USERS and alias files are counted in records from their size, and the alias file's pack marker
 * is read. Policy and log verdicts come from flags already set on state.
 */
#include "door/check/check_items.h"

#include <algorithm>
#include <cstdio>

#include "common/alias/alias_file.h"
#include "common/alias/new_pair_flags.h"
#include "common/alias/pack_marker.h"
#include "common/board/user_record.h"
#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "door/check/check_files.h"
#include "door/run/alias_policy.h"
#include "door/run/caller_link.h"
#include "door/run/hand_off.h"
#include "door/run/user_update.h"
#include "platform/files/dos_path.h"
#include "platform/line/serial_kit.h"

namespace tndm {
namespace {

// Policy words are compared as whole lines, exactly.
void check_word(CheckReport& report, int line, std::string_view value) {
  // Only spaces are trimmed, not tabs. For " LOCK " first is 1 and last is 4, so word is "LOCK".
  // For an all-blank or empty value first is npos and word is "".
  size_t first = value.find_first_not_of(' ');
  size_t last = value.find_last_not_of(' ');
  std::string word = first == std::string_view::npos ? "" : std::string(value.substr(first, last - first + 1));
  // Trailing and leading blanks are tested apart, so " LOCK " gets two warnings.
  if (!value.empty() && value.back() == ' ')
    report.warn(line, "trailing blank: " + visible(value) + " is not " + visible(word) +
                          ": the programs compare the whole line");
  if (!value.empty() && value.front() == ' ')
    report.warn(line, "leading blank: " + visible(value) + " is not " + visible(word) +
                          ": the programs compare the whole line");
  // The case test runs on the trimmed word: "lock" warns that only "LOCK" compares equal.
  if (upper_case(word) != word)
    report.warn(line, "lower case: " + visible(word) + " is not " + visible(upper_case(word)) +
                          ": the programs compare the word exactly");
}

// A display or flag line too short to count names no file; said when the
// sysop wrote something there all the same.
std::string not_configured(CheckReport& report, int line, std::string_view value, size_t needed) {
  // An empty line is silently not configured. With needed 3, "AB" warns "2 characters do not name
  // a file here (3 or more do)". The caller has already decided that the line is too short; this
  // only words the verdict.
  if (!value.empty())
    report.warn(line, std::to_string(value.size()) +
                          (value.size() == 1 ? " character does not" : " characters do not") +
                          " name a file here (" + std::to_string(needed) + " or more do): the door leaves it out");
  return "not configured: the door leaves it out";
}

std::string check_display(CheckReport& report, int line, std::string_view value, bool shown, long location,
                          const char* runs) {
  // `shown` is the door reader's own decision, and the 3 here only words the warning.
  if (!shown) return not_configured(report, line, value, 3);
  // A display is read as text and no access mode is set. When it is missing, the run ends with
  // file_not_found at the caller's location rather than creating it.
  FileUse use{.kind = FileKind::text_input, .reads = true, .missing_error = error::file_not_found,
              .location = location, .runs = runs};
  return "configured: " + check_file(report, line, value, use).verdict;
}

// The first board's PCBOARD.SYS as the door loads it, on a copy of the run:
// one too short for the caller's fields (an empty file, /dev/null) fails
// there, though it opens.
void check_first_door_info(CheckReport& report, const RunState& state, FileCheck& check) {
  // Skipped when the open check already failed or the file is missing, since check_file has
  // reported that case already.
  if (!check.usable || check.probe.type == EntryType::missing) return;
  // Works on a copy so that the flags and configuration in `state` stay as read for the items that
  // follow.
  RunState loading = state;
  loading.trace_mode = false;  // no CALLERS log is open to trace into
  try {
    load_first_door_info(loading);
  } catch (const RunError& failure) {
    // The throwing load may leave the work channel open, so it is closed before the report goes
    // on.
    close_file(kWorkChannel);
    check.usable = false;
    report.fail(1, check.verdict + ", too short for the caller's fields: every run would end with error " +
                       std::to_string(failure.number()) + " (" + error_text(failure.number()) + ") at line " +
                       std::to_string(location::first_door_info));
  }
}

std::string check_users(CheckReport& report, const Configuration& c) {
  FileUse use{.kind = FileKind::record, .access = Access::read_write, .reads = true, .writes = true,
              .missing_note = "every caller with a pair would be not found",
              .location = location::users_and_door_info, .runs = "a known caller's run"};
  // A missing USERS file is not created (missing_error stays 0 only in the sense of the FileUse
  // default), and the record count is added only for a regular file.
  FileCheck check = check_file(report, 4, c.second_users_file, use);
  if (check.probe.type == EntryType::regular)
    check.verdict += ", " + std::to_string(count_records(check.probe.size, kUserRecordLength)) + " records";
  return check.verdict;
}

// A marker beside the alias file: a pack or an import that was stopped,
// which the next program that opens the file finishes from the backup.
void check_pack_marker(CheckReport& report, const std::string& alias_file) {
  try {
    const MarkedChange change = read_pack_marker(alias_file);
    if (change == MarkedChange::none) return;
    // When the backup name does not resolve, the unresolved name is both shown and probed.
    const std::string backup = resolve_dos_path(backup_name(alias_file)).value_or(backup_name(alias_file));
    // There are three outcomes: an unmade pack only warns, a marked change whose backup is not a
    // regular file fails, and otherwise the pending pack or import is warned about.
    if (change == MarkedChange::unmade)
      report.warn(12, "a pack stopped before it touched the file left its marker; the next run removes it");
    else if (probe_file(backup).type != EntryType::regular)
      report.fail(12, "a stopped pack's marker names the backup " + backup + ", which is gone: every caller's run " +
                          "but the sysop's would end with error 53 (" + error_text(error::file_not_found) +
                          ") at line " + std::to_string(location::configuration_and_alias) +
                          "; put the backup back, or remove the marker if the alias file is whole");
    else
      report.warn(12, std::string(change == MarkedChange::pack ? "a pack" : "an import") +
                          " was stopped: the next program that opens the file finishes it from " + backup);
  } catch (const RunError& failure) {
    // The detail is appended only when it is non-empty.
    report.fail(12, "the marker of a stopped pack cannot be used: error " + std::to_string(failure.number()) + " (" +
                        error_text(failure.number()) + ")" +
                        (failure.detail().empty() ? "" : ": " + failure.detail()));
  }
}

std::string check_alias_file(CheckReport& report, const RunState& state) {
  const std::string& value = state.config.alias_file;
  // When the reader set no_alias_file, no file is probed at all; the warnings concern only
  // tndmlink and tndmmgr, which open the name regardless.
  if (state.no_alias_file) {
    // The recorder and the manager have no such rule: they open the name.
    if (value.empty())
      report.warn(12, "empty: the door uses no alias file, but tndmlink and tndmmgr fail on it with error 52");
    else
      report.warn(12, "1 character: the door uses no alias file, but tndmlink and tndmmgr open a file " +
                          visible(value));
    return "no alias file: each caller's own name is looked up in the USERS file";
  }
  FileUse use{.kind = FileKind::record, .access = Access::read_write, .reads = true, .writes = true,
              .missing_note = "every caller would be handed on as a new user",
              .location = location::configuration_and_alias, .runs = "every caller's run but the sysop's"};
  // The .BAK test runs whatever the probe found, so a missing file named *.BAK still fails.
  FileCheck check = check_file(report, 12, value, use);
  if (is_own_backup(value))
    report.fail(12, visible(value) + " ends in .BAK, so it would be its own backup: tndmmgr refuses to pack or " +
                        "import into it; give the alias file another name");
  // Counts and the marker check need an existing regular file; otherwise the open verdict stands
  // alone.
  if (check.probe.type != EntryType::regular) return check.verdict;
  long records = count_records(check.probe.size, kAliasRecordLength);
  // Pairs are the records past the head records, floored at 0, so a file holding fewer records
  // than kHeadRecords shows 0 pairs rather than a negative count.
  check.verdict += ", " + std::to_string(std::max(0L, records - kHeadRecords)) + " pairs after the head records";
  // A size that is not a whole number of records is only a warning, and it shows the count the
  // programs would use.
  if (check.probe.size % kAliasRecordLength != 0)
    report.warn(12, std::to_string(check.probe.size) + " bytes are not a whole number of " +
                        std::to_string(kAliasRecordLength) + "-byte records (a torn record at the end): " +
                        "the programs count " + std::to_string(records));
  check_pack_marker(report, value);
  return check.verdict;
}

std::string check_launch(CheckReport& report, const Configuration& c) {
  // An empty command is a warning only; the batch file is still checked.
  if (c.launch_command.empty()) report.warn(11, "empty: tndm$.bat would hold only the launch options");
  // tndm$.bat is written as text output and missing_error stays 0, so a missing batch file is
  // created, not failed on.
  FileUse use{.kind = FileKind::text_output, .writes = true, .location = location::log_and_hand_off,
              .runs = "every hand-off"};
  // The verdict shows both launch lines: the remote one adds " /C:7" (38400), and the console one
  // adds kLocalLaunchOptions.
  return visible(c.launch_command + " /C:7") + " for a remote caller at 38400, " +
         visible(c.launch_command + kLocalLaunchOptions) + " at the console, into " +
         check_file(report, 11, kLaunchBatchName, use).verdict;
}

std::string lock_policy_verdict(const RunState& state) {
  // The door's half comes from state.lock_check. The recorder's half is derived from both policy
  // words through new_pair_flags, so the allow word can change the lock verdict too.
  std::string verdict = state.lock_check ? "door: lock flags enforced" : "door: lock flags not enforced";
  if (locks_out_new_users(state.config)) verdict += ", every new user locked out";
  bool locked = new_pair_flags(state.config.lock_policy, state.config.allow_policy).locked;
  return verdict + (locked ? "; recorder: new pairs locked" : "; recorder: new pairs not locked");
}

std::string allow_policy_verdict(const RunState& state) {
  std::string verdict = state.allow_check ? "door: allow flags enforced" : "door: allow flags not enforced";
  bool allowed = new_pair_flags(state.config.lock_policy, state.config.allow_policy).allowed;
  return verdict + (allowed ? "; recorder: new pairs allowed" : "; recorder: new pairs not allowed");
}

std::string log_mode_verdict(const RunState& state) {
  // Trace mode wins over the logging flag; with neither set, errors are still logged.
  if (state.trace_mode) return "trace: status and trace lines in the CALLERS log";
  if (!state.logging) return "no status lines in the CALLERS log (errors are still logged)";
  return "status lines in the CALLERS log";
}

std::string port_verdict(const Configuration& c) {
  // Without an IRQ in the setting, the port comes from each run's first PCBOARD.SYS, so nothing
  // more is checked here.
  if (!names_irq(c.port_setting))
    return "the port digit of the first PCBOARD.SYS (1 to 4: /dev/ttyS0 to /dev/ttyS3, or TNDM_COM1 to TNDM_COM4)";
  int base = base_address_of(c.port_setting);
  char address[16];
  // The base is printed in upper-case hex, so 1016 shows as "3F8"; 16 bytes hold any int in hex.
  std::snprintf(address, sizeof address, "%X", base);
  // An empty device string means that no serial port matches the base, and the verdict says remote
  // callers get nothing.
  std::string device = SerialKit::device_for_port(base);
  return "IRQ " + std::to_string(irq_of(c.port_setting)) + ", base address " + address + ": " +
         (device.empty() ? "no serial port, remote callers are sent nothing" : device);
}

}  // namespace

// Each file item's check_file runs before its report.item call, so its findings are recorded while
// its verdict is built.
void check_items(CheckReport& report, const RunState& state) {
  const Configuration& c = state.config;
  // The first PCBOARD.SYS is opened read-only. A missing file is not created but ends the run with
  // illegal_function_call.
  FileUse first_info{.kind = FileKind::byte, .access = Access::read, .reads = true,
                     .missing_error = error::illegal_function_call,
                     .missing_note = "the first board writes it before it starts the door",
                     .location = location::first_door_info, .runs = "every run"};
  FileCheck first = check_file(report, 1, c.first_pcboard_sys, first_info);
  // Runs after the open check, because it needs the probe result and may mark the check unusable.
  check_first_door_info(report, state, first);
  report.item(1, c.first_pcboard_sys, first.verdict);
  report.item(2, c.reserved_2, "not used");
  // The second PCBOARD.SYS is written only; since missing_error stays 0, a missing file is created
  // empty.
  FileUse second_info{.kind = FileKind::byte, .access = Access::write, .writes = true,
                      .location = location::log_and_hand_off, .runs = "every hand-off"};
  report.item(3, c.second_pcboard_sys, check_file(report, 3, c.second_pcboard_sys, second_info).verdict);
  report.item(4, c.second_users_file, check_users(report, c));
  FileUse pwrd{.kind = FileKind::text_input, .access = Access::read, .reads = true,
               .missing_error = error::file_not_found, .location = location::user_update_and_levels,
               .runs = "a known caller's run"};
  report.item(5, c.second_pwrd_file, check_file(report, 5, c.second_pwrd_file, pwrd).verdict);
  // The CALLERS log is opened on every run, and any failure adds the fatal report and exit code
  // 255 note.
  FileUse log{.kind = FileKind::record, .access = Access::write, .writes = true,
              .location = location::log_and_hand_off, .runs = "every run",
              .failure_note = "with the fatal report and exit code 255"};
  report.item(6, c.callers_log, check_file(report, 6, c.callers_log, log).verdict);
  FileUse not_found_flag{.kind = FileKind::byte, .access = Access::read_write, .reads = true, .writes = true,
                         .location = location::not_found_and_line,
                         .runs = "a not-found ending"};
  // makes_not_found_flag decides whether item 7 is checked at all; a shorter value uses the
  // threshold of 2.
  report.item(7, c.not_found_flag_file,
              makes_not_found_flag(c) ? "configured: " + check_file(report, 7, c.not_found_flag_file, not_found_flag).verdict
                                      : not_configured(report, 7, c.not_found_flag_file, 2));
  report.item(8, c.not_found_display,
              check_display(report, 8, c.not_found_display, state.shows_not_found, location::not_found_and_line,
                            "a not-found ending"));
  // The door opens the new-user flag file whatever the line holds.
  FileUse new_user_flag{.kind = FileKind::record, .access = Access::read_write, .reads = true, .writes = true,
                        .location = location::new_user_and_date,
                        .runs = "a new user's run"};
  // Unlike items 7 and 17, item 9 is checked whatever it holds.
  report.item(9, c.new_user_flag_file, "always used: " + check_file(report, 9, c.new_user_flag_file, new_user_flag).verdict);
  report.item(10, c.new_user_display,
              check_display(report, 10, c.new_user_display, state.shows_new_user, location::new_user_and_date,
                            "a new user's run"));
  report.item(11, c.launch_command, check_launch(report, c));
  report.item(12, c.alias_file, check_alias_file(report, state));
  // Items 13, 15 and 20 are policy words compared exactly, so their blank and case checks come
  // before their verdicts.
  check_word(report, 13, c.lock_policy);
  report.item(13, c.lock_policy, lock_policy_verdict(state));
  report.item(14, c.locked_display,
              check_display(report, 14, c.locked_display, state.shows_locked, location::loading_and_locked_out,
                            "a locked-out caller's run"));
  check_word(report, 15, c.allow_policy);
  report.item(15, c.allow_policy, allow_policy_verdict(state));
  report.item(16, c.not_allowed_display,
              check_display(report, 16, c.not_allowed_display, state.shows_not_allowed,
                            location::not_allowed_display, "a not-allowed caller's run"));
  FileUse first_call{.kind = FileKind::text_output, .writes = true, .location = location::user_update_and_levels,
                     .runs = "a first call of the day"};
  // The first-call flag is checked only when the reader set makes_first_call_flag; otherwise the
  // threshold of 3 applies.
  report.item(17, c.first_call_flag_file,
              state.makes_first_call_flag
                  ? "configured: " + check_file(report, 17, c.first_call_flag_file, first_call).verdict
                  : not_configured(report, 17, c.first_call_flag_file, 3));
  report.item(18, c.reserved_18, "not used");
  report.item(19, c.reserved_19, "not used");
  check_word(report, 20, c.log_mode);
  report.item(20, c.log_mode, log_mode_verdict(state));
  report.item(21, c.port_setting, port_verdict(c));
  // The name is shown inside the loading line the door prints, so its blanks show in place.
  report.item(22, c.second_board_name, "shown as " + visible("Loading Tandemidentity at " + c.second_board_name));
  // Item 23 is held as a number, so its text is rebuilt with to_string.
  report.item(23, std::to_string(c.reserved_23), "not used");
}

}  // namespace tndm
