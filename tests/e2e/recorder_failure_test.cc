// The recorder's failures: the error text on the screen, then either the
// error line in the CALLERS log (exit code 0) or, when channel 1 is still
// taken or the log cannot be written, the fatal report (exit code 255).
#include <gtest/gtest.h>

#include <functional>

#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

const std::string kCaller = "FRED FIRSTBOARD";
const std::string kNewUser = "JOHN NEWUSER";

struct FailureCase {
  const char* what;
  std::function<void(RecorderBoard&)> spoil;  // applied to a sound node
  std::string error_text;                     // the handler's text
  std::string fatal;                          // the fatal report's text; "" for a logged error
  bool pair_added = false;
};

std::string fatal_report(const std::string& text) { return text + " in line 50 of module TNDMLINK"; }

TEST(RecorderFailure, EachFailureEndsAsItsChannelsDictate) {
  const FailureCase cases[] = {
      {"tndM.CFG missing: the log's path is still empty",
       [](RecorderBoard& b) { std::remove(b.path("tndM.CFG").c_str()); },
       "Error number 53located at line 10", fatal_report("Bad file name or number")},
      {"tndM.CFG of 5 lines: the log's path is still empty",
       [](RecorderBoard& b) { b.write_configuration(5); },
       "Error number 62located at line 10", fatal_report("Bad file name or number")},
      {"tndM.CFG of 22 lines: channel 1 still holds it",
       [](RecorderBoard& b) { b.write_configuration(22); },
       "Error number 62located at line 10", fatal_report("File already open")},
      {"tndM.CFG of 6 lines: channel 1 still holds it",
       [](RecorderBoard& b) { b.write_configuration(6); },
       "Error number 62located at line 10", fatal_report("File already open")},
      {"item 23 beyond 16 bits",
       [](RecorderBoard& b) { b.items[23] = "40000"; b.write_configuration(); },
       "Error number 6located at line 10", fatal_report("File already open")},
      {"PCBOARD.SYS in a missing directory: channel 1 is free",
       [](RecorderBoard& b) { b.items[1] = "NODIR/PCBOARD.SYS"; b.write_configuration(); },
       "Error number 76located at line 20", ""},
      {"PCBOARD.SYS longer than 32767 bytes",
       [](RecorderBoard& b) { b.write("PCBOARD.SYS", door_info_for(kCaller) + std::string(32640, ' ')); },
       "Error number 6located at line 20", fatal_report("File already open")},
      {"empty USERS file asks for record 0",
       [](RecorderBoard& b) { b.write("USERS", ""); },
       "Error number 63located at line 30", fatal_report("File already open")},
      {"USERS in a missing directory",
       [](RecorderBoard& b) { b.items[4] = "NODIR/USERS"; b.write_configuration(); },
       "Error number 76located at line 30", fatal_report("File already open")},
      {"alias file in a missing directory",
       [](RecorderBoard& b) { b.items[12] = "NODIR/ALIAS.DAT"; b.write_configuration(); },
       "Error number 76located at line 40", fatal_report("File already open")},
      {"CALLERS log in a missing directory: the failure repeats in the error path",
       [](RecorderBoard& b) { b.items[6] = "NODIR/CALLERS"; b.write_configuration(); },
       "Error number 76located at line 50", fatal_report("Path not found"), true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecorderBoard board;
    board.write_configuration();
    board.write("PCBOARD.SYS", door_info_for(kCaller));
    board.write("USERS", user_record("SYSOP") + user_record(kNewUser));
    board.write("ALIAS.DAT", alias_head_records());
    c.spoil(board);

    ProgramRun run = board.run();

    EXPECT_EQ(run.output.substr(0, c.error_text.size() + 1), c.error_text + "\n");
    EXPECT_EQ(board.read("ALIAS.DAT"),
              alias_head_records() + (c.pair_added ? alias_record(kCaller, kNewUser, 'N', 'N') : ""));
    if (c.fatal.empty()) {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.output, c.error_text + "\n");
      EXPECT_EQ(board.read("CALLERS"), log_lines({c.error_text}));
    } else {
      EXPECT_EQ(run.exit_code, 255);
      EXPECT_NE(run.output.find("\n\n" + c.fatal), std::string::npos) << run.output;
      // Nothing was logged; the log's open was refused before it could create the file.
      EXPECT_FALSE(file_exists(board.path("CALLERS")));
    }
  }
}

// The log's channel is free again by step 40, so a failure in the scan or
// the append is logged and the run ends normally.
TEST(RecorderFailure, AppendThatDoesNotFitIsLoggedAndEndsNormally) {
  RecorderBoard board;
  board.write_configuration();
  board.write("PCBOARD.SYS", door_info_for(kCaller));
  board.write("USERS", user_record("SYSOP") + user_record(kNewUser));
  board.write("ALIAS.DAT", alias_head_records());

  // The disk is full at the alias file's end; the CALLERS line still fits.
  ProgramRun run = board.run({.file_size = static_cast<long>(alias_head_records().size())});

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "Error number 61located at line 40\n");
  EXPECT_EQ(board.read("CALLERS"), log_lines({"Error number 61located at line 40"}));
  EXPECT_EQ(board.read("ALIAS.DAT"), alias_head_records());
}

}  // namespace
}  // namespace tndm::testing
