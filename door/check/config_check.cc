#include "door/check/config_check.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/runtime/file_access.h"
#include "common/runtime/run_error.h"
#include "door/check/check_items.h"
#include "door/check/check_report.h"
#include "door/check/config_items.h"
#include "door/run/driver.h"
#include "platform/files/dos_path.h"

namespace tndm {
namespace {

constexpr const char* kDoorGivesUp = "the door shows \"Error in reading TNDM.CFG file\" and ends";

std::string item_text(const Configuration& c, int number) {
  return number == kConfigurationItems ? std::to_string(c.reserved_23) : *c.text_items().at(number - 1);
}

// The file's lines as the runtime reads them (CR, CR LF or LF ends, nothing
// after a Ctrl-Z): how many, and the failure that stopped the reading.
struct LineCount {
  int lines = 0;
  int error = 0;
  bool opened = false;
  std::string line23;
};

// Closes the channel a failure left open. The failure itself is what the
// report names; a second one while closing a file that was only read adds
// nothing to it.
void close_after_failure(int channel) {
  try {
    close_file(channel);
  } catch (const RunError&) {
  }
}

LineCount count_lines(std::string_view path) {
  LineCount count;
  try {
    open_file(path, kWorkChannel, FileKind::text_input, Access::read, Sharing::shared);
    count.opened = true;
    while (!at_end_of_file(kWorkChannel)) {
      std::string line = read_line(kWorkChannel);
      if (++count.lines == kConfigurationItems) count.line23 = line;
    }
    close_file(kWorkChannel);
  } catch (const RunError& failure) {
    count.error = failure.number();
    close_after_failure(kWorkChannel);
  }
  return count;
}

void report_read_failure(CheckReport& report, const RunError& failure, const LineCount& count) {
  int number = failure.number();
  std::string error = "error " + std::to_string(number) + " (" + error_text(number) + ")";
  if (!count.opened) {
    report.fail(0, "the file cannot be read, " + error + ": " + kDoorGivesUp);
  } else if (number == error::input_past_end) {
    report.fail(count.lines + 1, "the file ends after " + std::to_string(count.lines) +
                                     (count.lines == 1 ? " line" : " lines") + "; the door needs 23: " + kDoorGivesUp);
  } else if (number == error::overflow) {
    report.fail(kConfigurationItems, visible(count.line23) + " is not a whole number from -32768 to 32767: " +
                                         kDoorGivesUp);
  } else {
    // Where the count stopped on the same failure, that is its line; a
    // failure only the second reading met belongs to the file as a whole.
    report.fail(count.error == number ? count.lines + 1 : 0, error + ": " + kDoorGivesUp);
  }
}

// Bytes the sysop does not see in an editor: a byte-order mark put before
// line 1, tabs and other control characters in a line. The programs read
// each of them as part of its line.
void check_unseen_bytes(CheckReport& report, const Configuration& c) {
  const auto items = c.text_items();
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& value = *items[i];
    const int line = static_cast<int>(i) + 1;
    if (line == 1 && value.starts_with("\xEF\xBB\xBF"))
      report.warn(line, "byte-order mark at the start of the file: the programs read it as part of line 1, " +
                            visible(value));
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control) report.warn(line, "control character in " + visible(value) + ": the programs read it as part of the line");
  }
}

}  // namespace

int check_configuration(RunState& state, std::string_view command_tail) {
  CheckReport report;
  std::string path(configuration_path(command_tail));
  std::optional<std::string> resolved = resolve_dos_path(path);
  report.note("Configuration " + visible(path) + (resolved ? " read as " + *resolved : std::string()) +
              ", as the door reads it; tndmlink and tndmmgr read it when given its path, else tndM.CFG in their "
              "current folder.");
  report.note("Names without a folder are looked up in the current folder: check where the board starts the door.");

  LineCount count = count_lines(path);
  bool loaded = false;
  try {
    load_door_configuration(state, path);
    loaded = true;
  } catch (const RunError& failure) {
    close_after_failure(kWorkChannel);
    state.reading_configuration = false;
    report_read_failure(report, failure, count);
  }
  if (loaded) {
    set_option_flags(state);
    check_unseen_bytes(report, state.config);
    check_items(report, state);
  } else {
    // Lines after a missing one would be judged under the wrong numbers.
    int read = count.opened ? std::min(count.lines, kConfigurationItems - 1) : 0;
    for (int n = 1; n <= kConfigurationItems; ++n) {
      if (n <= read) report.item(n, item_text(state.config, n), "not judged: the door stops before it");
      else report.item_not_read(n);
    }
  }
  if (loaded && count.error != 0)
    report.warn(0, "the file could not be read to its end, error " + std::to_string(count.error) + " (" +
                       error_text(count.error) + "): lines after the 23rd were not counted");
  if (count.opened && count.error == 0 && count.lines > kConfigurationItems)
    report.warn(kConfigurationItems + 1, std::to_string(count.lines - kConfigurationItems) +
                                             " more lines after the 23rd: no program reads them");
  return report.print();
}

}  // namespace tndm
