/*
 * Judges what a run that met a fault, or was killed, left behind, by comparing three snapshots:
 * the installation before, what a clean run left, and what this run left. Each judge first settles
 * the ending through judge_ending or judge_command_ending: a run that showed no error must match
 * the clean run exactly and is judged no further. Failed runs then get program-specific checks on
 * the CALLERS lines or the alias file, its backup and its marker, with every other file allowed to
 * be as before or as after the clean run. The finishing-pack judges strip the alias file and its
 * marker, pass the rest to the door or recorder judge, and judge the alias file themselves.
 */
#include "run_judges.h"

#include <signal.h>

#include <optional>
#include <regex>
#include <set>

#include "common/board/callers_log.h"
#include "common/runtime/text.h"

namespace tndm::testing {
namespace {

using File = std::optional<std::string>;  // nothing: the file does not exist

// Returns nullopt for a missing file, so a missing file and an empty one compare as different.
File file_in(const FileTree& tree, const std::string& name) {
  auto it = tree.find(name);
  if (it == tree.end()) return std::nullopt;
  return it->second;
}

std::string shown(const File& file) { return file ? "\"" + *file + "\"" : "<missing>"; }

// Takes the union over all three trees, so a file that either run created or deleted is judged as
// well.
std::set<std::string> names_in(const RunOutcome& o) {
  std::set<std::string> names;
  for (const FileTree* tree : {&o.before, &o.reference, &o.after})
    for (const auto& entry : *tree) names.insert(entry.first);
  return names;
}

// The file is as it was or as the clean run left it (or one of `also`).
void expect_old_or_new(const RunOutcome& o, const std::string& name, std::vector<std::string>& faults,
                       const std::vector<File>& also = {}) {
  // `also` lists further contents that are allowed, such as an emptied launch batch.
  File now = file_in(o.after, name);
  if (now == file_in(o.before, name) || now == file_in(o.reference, name)) return;
  for (const File& other : also)
    if (now == other) return;
  faults.push_back(name + " is neither as it was nor as a clean run leaves it: " + shown(now));
}

bool changed(const RunOutcome& o, const std::string& name) { return file_in(o.after, name) != file_in(o.before, name); }

// The lines a run added to a log that began as `before`; nothing when the
// board's own lines changed or a record is torn.
std::optional<std::vector<std::string>> added_lines(const File& before, const File& after,
                                                    std::vector<std::string>& faults) {
  // A missing log counts as empty. The run may only append, so the new bytes after the old ones
  // must cut into whole kLogRecordLength records.
  std::string old = before.value_or(""), now = after.value_or("");
  if (now.compare(0, old.size(), old) != 0) {
    faults.push_back("the CALLERS log's earlier lines changed: " + shown(after));
    return std::nullopt;
  }
  auto lines = whole_records(now.substr(old.size()), kLogRecordLength);
  if (!lines) faults.push_back("the CALLERS log ends in a torn record: " + shown(after));
  return lines;
}

std::string door_record(const std::string& text) { return door_log_record(text); }

const std::regex kDoorErrorLine{R"(Error number  (\d+)  located at line  (\d+) )"};
const std::regex kRecorderErrorText{R"(Error number[ -]\d+located at line[ -]\d+)"};

// The part of every outcome that does not depend on the program: the exit
// code, the fatal report with 255, and a clean result when no error showed.
// Returns false when nothing more is to be judged.
bool judge_ending(const RunOutcome& o, bool error_shown, const std::string& module, std::vector<std::string>& faults) {
  // A killed run has no exit code of its own to judge, so it goes straight on to the file checks.
  if (o.killed()) return true;
  if (o.run.exit_code != 0 && o.run.exit_code != 255) faults.push_back("exit code " + std::to_string(o.run.exit_code));
  // Without an error, the exit code must be 0 and every file must be exactly as the clean run left
  // it.
  if (!error_shown) {
    if (o.run.exit_code != 0) faults.push_back("a failed run showed no error line");
    if (o.after != o.reference) {
      for (const std::string& name : names_in(o))
        if (file_in(o.after, name) != file_in(o.reference, name))
          faults.push_back("a run that showed no error left " + name + " as " + shown(file_in(o.after, name)));
    }
    return false;
  }
  // Exit code 255 must come with " of module " and this program's module name on the screen.
  if (o.run.exit_code == 255 && o.run.output.find(" of module " + module) == std::string::npos)
    faults.push_back("exit code 255 without the fatal report");
  return true;
}

}  // namespace

// The child's exit code encodes death by a signal as 128 plus the signal number.
bool RunOutcome::killed() const { return run.exit_code == 128 + SIGKILL; }

// `length` must not be zero. Empty bytes give an empty list, not nothing. For example, 128 bytes
// with length 64 give two records, and 100 bytes give nothing.
std::optional<std::vector<std::string>> whole_records(const std::string& bytes, size_t length) {
  if (bytes.size() % length != 0) return std::nullopt;
  std::vector<std::string> records;
  for (size_t at = 0; at < bytes.size(); at += length) records.push_back(bytes.substr(at, length));
  return records;
}

std::vector<std::string> judge_door(const RunOutcome& o) {
  const std::string log = "PCB1/CALLERS", batch = "tndm$.bat", handed_on = "PCB2/PCBOARD.SYS";
  std::vector<std::string> faults;
  std::smatch error;
  bool error_line = std::regex_search(o.run.output, error, kDoorErrorLine);
  bool configuration_error = o.run.output.find("Error in reading TNDM.CFG file") != std::string::npos;
  if (!judge_ending(o, error_line || configuration_error, "TNDM", faults)) return faults;

  // clean_lines are the records the clean run appended after the board's own bytes.
  auto lines = added_lines(file_in(o.before, log), file_in(o.after, log), faults);
  auto clean_lines = whole_records(
      file_in(o.reference, log).value_or("").substr(file_in(o.before, log).value_or("").size()), kLogRecordLength);
  if (lines && clean_lines) {
    // The lines both runs share are skipped. Of what remains, at most one line is allowed, and it
    // must be the fatal record built from the error and line numbers on the screen.
    size_t same = 0;
    while (same < lines->size() && same < clean_lines->size() && (*lines)[same] == (*clean_lines)[same]) ++same;
    std::vector<std::string> rest(lines->begin() + same, lines->end());
    std::string fatal_line =
        error_line ? door_record("TNDM Fatal Error " + error[1].str() + " at " + error[2].str()) : "";
    if (rest.size() > 1 || (rest.size() == 1 && rest[0] != fatal_line))
      faults.push_back("CALLERS lines that are neither the clean run's nor the error's: " + rest.back());
    // An exit code of 0 after an error line means the handler returned, and it must have logged
    // its line.
    if (error_line && o.run.exit_code == 0 && rest.empty())
      faults.push_back("the handler ended normally but logged no status 5 line");
  }
  for (const std::string& name : names_in(o)) {
    if (name == log) continue;
    // The launch batch may also be left empty.
    expect_old_or_new(o, name, faults, name == batch ? std::vector<File>{std::string()} : std::vector<File>{});
  }
  // A new second PCBOARD.SYS is only allowed once the launch batch is as the clean run left it.
  if (changed(o, handed_on) && file_in(o.after, batch) != file_in(o.reference, batch))
    faults.push_back("a new second PCBOARD.SYS without the new launch batch");
  return faults;
}

std::vector<std::string> judge_recorder(const RunOutcome& o) {
  std::vector<std::string> faults;
  std::smatch error;
  bool error_shown = std::regex_search(o.run.output, error, kRecorderErrorText);
  if (!judge_ending(o, error_shown, "TNDMLINK", faults)) return faults;

  // The clean run adds one line, the last of its log. The error record is built from the matched
  // text and is only compared when that text was shown.
  auto lines = added_lines(file_in(o.before, "CALLERS"), file_in(o.after, "CALLERS"), faults);
  auto clean_lines = whole_records(file_in(o.reference, "CALLERS").value_or(""), kLogRecordLength);
  std::string clean_line = clean_lines && !clean_lines->empty() ? clean_lines->back() : "";
  std::string error_record = recorder_log_record(error.str());
  if (lines) {
    for (const std::string& line : *lines)
      if (line != clean_line && !(error_shown && line == error_record))
        faults.push_back("an unknown CALLERS line: " + line);
    // At most two lines are allowed: the pair's line and the error's line.
    if (lines->size() > 2) faults.push_back("more than two CALLERS lines from one run");
    // When the handler returned normally, its error record must be the last line.
    if (o.run.exit_code == 0 && (lines->empty() || lines->back() != error_record))
      faults.push_back("the handler ended normally but did not log its error text");
  }
  for (const std::string& name : names_in(o))
    if (name != "CALLERS") expect_old_or_new(o, name, faults);
  return faults;
}

namespace {

// The ending of tndmmgr with a command; false when nothing more is to be judged.
bool judge_command_ending(const RunOutcome& o, std::vector<std::string>& faults) {
  if (o.killed()) return true;
  // The exit code must be 1 exactly when the error line was printed, and 0 otherwise.
  bool error_shown = o.run.output.find("tndmmgr: error ") != std::string::npos;
  if (o.run.exit_code != (error_shown ? 1 : 0))
    faults.push_back("exit code " + std::to_string(o.run.exit_code) + (error_shown ? " after" : " without") +
                     " an error line");
  if (error_shown) return true;
  for (const std::string& name : names_in(o))
    if (file_in(o.after, name) != file_in(o.reference, name))
      faults.push_back("a run that showed no error left " + name + " as " + shown(file_in(o.after, name)));
  return false;
}

// There are four states. A partial marker means the alias file and backup are untouched. A whole
// marker needs a complete backup, with the alias file old or a prefix of the packed records. With
// no marker, an unchanged alias file may have a backup that is a prefix of it; otherwise the file
// must be fully packed with a complete backup.
void judge_packed_files(const RunOutcome& o, std::vector<std::string>& faults) {
  const std::string alias = "TNDM.NAM", backup = "TNDM.BAK", marker = "TNDM.NAM.PACKING";
  const std::string whole_marker = "TNDM.BAK\r\n";
  std::string old = file_in(o.before, alias).value_or(""), packed = file_in(o.reference, alias).value_or("");
  File now = file_in(o.after, alias), copy = file_in(o.after, backup), mark = file_in(o.after, marker);
  // A marker shorter than its whole text must still be a prefix of that text.
  if (mark && *mark != whole_marker) {
    // Left while it was being made: the alias file comes only after it.
    if (whole_marker.compare(0, mark->size(), *mark) != 0) faults.push_back("a marker of unknown bytes: " + *mark);
    if (now != old) faults.push_back("the alias file was touched before its marker was whole: " + shown(now));
    if (copy != old) faults.push_back("a marker was made before the backup was complete: " + shown(copy));
  } else if (mark) {
    if (copy != old) faults.push_back("a marker stands for a backup that is not complete: " + shown(copy));
    // The kernel checks for a kill between the pages of a write, so a kill
    // can cut the record in progress where it crosses a page boundary.
    bool whole = now && (now->size() % 52 == 0 || o.killed());
    if (now != old && (!whole || packed.compare(0, now->size(), *now) != 0))
      faults.push_back("the alias file is neither as it was nor a prefix of the packed records: " + shown(now));
  } else if (now == old) {
    // The backup may be missing or any prefix of the alias file, because it is written before the
    // marker.
    if (copy && old.compare(0, copy->size(), *copy) != 0)
      faults.push_back("the backup is not a copy of the alias file's first records: " + shown(copy));
  } else {
    // Without its marker a pack is either not begun or done.
    if (now != packed) faults.push_back("without a marker the alias file is neither as it was nor packed: " + shown(now));
    if (copy != old) faults.push_back("the alias file was packed but the backup is not complete: " + shown(copy));
  }
  for (const std::string& name : names_in(o))
    if (name != alias && name != backup && name != marker) expect_old_or_new(o, name, faults);
}

}  // namespace

std::vector<std::string> judge_pack(const RunOutcome& o) {
  std::vector<std::string> faults;
  // Any "Error number" on the manager's screen counts as an error shown.
  bool error_shown = o.run.output.find("Error number") != std::string::npos;
  if (judge_ending(o, error_shown, "TNDMMGR", faults)) judge_packed_files(o, faults);
  return faults;
}

std::vector<std::string> judge_command_pack(const RunOutcome& o) {
  std::vector<std::string> faults;
  if (judge_command_ending(o, faults)) judge_packed_files(o, faults);
  return faults;
}

std::vector<std::string> judge_command_import(const RunOutcome& o) {
  const std::string alias = "TNDM.NAM", backup = "TNDM.BAK", marker = "TNDM.NAM.PACKING";
  // The import's marker has its own text, distinct from the pack's.
  const std::string whole_marker = "RESTORE TNDM.BAK\r\n";
  std::vector<std::string> faults;
  if (!judge_command_ending(o, faults)) return faults;
  std::string old = file_in(o.before, alias).value_or(""), imported = file_in(o.reference, alias).value_or("");
  File now = file_in(o.after, alias), copy = file_in(o.after, backup), mark = file_in(o.after, marker);
  if (mark && *mark == whole_marker) {
    // The next program puts the file back from the backup: it must be whole.
    if (copy != old) faults.push_back("a marker stands for a backup that is not complete: " + shown(copy));
    // Under a whole marker, records may have been appended, but the old bytes must lead the file.
    if (!now || now->compare(0, old.size(), old) != 0)
      faults.push_back("the alias file lost records it held: " + shown(now));
  } else if (mark) {
    if (whole_marker.compare(0, mark->size(), *mark) != 0) faults.push_back("a marker of unknown bytes: " + *mark);
    if (now != old) faults.push_back("the alias file was touched before its marker was whole: " + shown(now));
  } else {
    // All the rows or none of them.
    if (now != old && now != imported)
      faults.push_back("the alias file is neither as it was nor with every imported pair: " + shown(now));
    if (now == imported && copy != old) faults.push_back("imported, but the backup is not complete: " + shown(copy));
  }
  for (const std::string& name : names_in(o))
    if (name != alias && name != backup && name != marker) expect_old_or_new(o, name, faults);
  return faults;
}

namespace {

const std::string kMarkerSuffix = ".PACKING";

// The alias file's name is the marker's name without ".PACKING", so "TNDM.NAM.PACKING" gives
// "TNDM.NAM". If several names end in the suffix, the last one met is used.
std::vector<std::string> judge_finishing_pack(const RunOutcome& o, Judge judge_others, bool appends) {
  std::string marker;
  for (const auto& entry : o.before)
    if (entry.first.ends_with(kMarkerSuffix)) marker = entry.first;
  if (marker.empty()) return {"the installation holds no pack marker"};
  const std::string alias = marker.substr(0, marker.size() - kMarkerSuffix.size());

  // Copies of the trees without the alias file and marker go to the other judge, so its own rules
  // never see them.
  FileTree before = o.before, reference = o.reference, after = o.after;
  for (FileTree* tree : {&before, &reference, &after}) {
    tree->erase(alias);
    tree->erase(marker);
  }
  // The RunOutcome built here refers to the local copies, which outlive the call.
  std::vector<std::string> faults = judge_others({before, reference, after, o.run});

  if (file_in(o.reference, marker)) faults.push_back("a clean run left the marker");
  const std::string finished = file_in(o.reference, alias).value_or("");
  File now = file_in(o.after, alias);
  // On its way means the file is whole 52-byte records that form a prefix of the finished file.
  bool on_the_way = now && now->size() % 52 == 0 && finished.starts_with(*now);
  if (file_in(o.after, marker)) {
    if (now != file_in(o.before, alias) && !on_the_way)
      faults.push_back("with the marker still out, the alias file is neither as the pack left it nor on its way: " +
                       shown(now));
  } else {
    // The recorder appends one pair after finishing, so exactly one record short of the finished
    // file is also accepted. For example, 208 of 260 bytes passes only when `appends` is set.
    bool before_the_append = appends && on_the_way && now->size() + 52 == finished.size();
    if (now != finished && !before_the_append)
      faults.push_back("the marker is gone but the pack is not finished: " + shown(now));
  }
  return faults;
}

}  // namespace

// The door adds no pair, so the alias file must reach the finished file itself.
std::vector<std::string> judge_door_finishing_pack(const RunOutcome& o) {
  return judge_finishing_pack(o, judge_door, false);
}

// The recorder appends its pair after the pack finishes, so one record short is allowed.
std::vector<std::string> judge_recorder_finishing_pack(const RunOutcome& o) {
  return judge_finishing_pack(o, judge_recorder, true);
}

}  // namespace tndm::testing
