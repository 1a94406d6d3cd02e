// tndmmgr's command-line arguments: what each command takes, and every kind
// of bad usage refused before any file is touched.
#include <gtest/gtest.h>

#include "manager/command/command_line.h"

namespace tndm {
namespace {

// Turns a braced list of words into the vector that parse_command takes. Each view points at a
// string literal, so the case tables can keep the views after this call returns.
std::vector<std::string_view> split(std::initializer_list<std::string_view> words) { return words; }

// Each expected request starts from a default CommandRequest and sets only the fields its case
// names, so every field a case leaves out must come back at its default.
TEST(CommandLine, ReadsEachCommandsArguments) {
  struct Case {
    std::vector<std::string_view> arguments;
    CommandRequest expected;
  };
  // Builds the default request with only the command set. Cases that need nothing more, such as
  // plain "list" or "pack", use it directly.
  auto request = [](ManagerCommand command) {
    CommandRequest r;
    r.command = command;
    return r;
  };
  // Takes a copy of a request, applies one change to it and returns the copy. This lets each table
  // entry spell out only the fields that differ from the default.
  auto with = [](CommandRequest r, auto change) {
    change(r);
    return r;
  };
  // Some cases map to other commands: "export" reads as list with CSV format, and "delete" reads
  // as ManagerCommand::remove. Numbers with leading zeros read as the plain value, so "0000000005"
  // becomes 5 and "0000010" becomes 10.
  const Case cases[] = {
      {split({"list"}), request(ManagerCommand::list)},
      {split({"list", "--csv"}), with(request(ManagerCommand::list), [](auto& r) { r.format = ListFormat::csv; })},
      {split({"list", "--json"}), with(request(ManagerCommand::list), [](auto& r) { r.format = ListFormat::json; })},
      {split({"export"}), with(request(ManagerCommand::list), [](auto& r) { r.format = ListFormat::csv; })},
      {split({"add", "john smith", "jsmith  "}), with(request(ManagerCommand::add), [](auto& r) {
         // Names are upper-cased and trailing blanks are dropped: "jsmith  " becomes "JSMITH". The
         // inner blank of "john smith" is kept.
         r.first_name = "JOHN SMITH";
         r.second_name = "JSMITH";
       })},
      {split({"add", "--not-allowed", "M\xC3\xBCller", "x", "--locked"}), with(request(ManagerCommand::add), [](auto& r) {
         r.first_name = "M\x81LLER";  // u-umlaut is 0x81 in the DOS set and has no case to change
         r.second_name = "X";
         // Options count wherever they stand: "--not-allowed" comes before the names and
         // "--locked" after them.
         r.locked = true;
         r.not_allowed = true;
       })},
      {split({"add", "--", "-dash", "--locked"}), with(request(ManagerCommand::add), [](auto& r) {
         // After "--" every word is a name, so "--locked" becomes the second name instead of the
         // flag. It stays as written because dashes have no case.
         r.first_name = "-DASH";
         r.second_name = "--LOCKED";
       })},
      {split({"delete", "12"}), with(request(ManagerCommand::remove), [](auto& r) { r.pair.number = 12; })},
      {split({"delete", "0000000005"}), with(request(ManagerCommand::remove), [](auto& r) { r.pair.number = 5; })},
      {split({"lock", "--first", "ann"}), with(request(ManagerCommand::lock), [](auto& r) {
         r.pair.by = PairChoice::By::first_name;
         r.pair.name = "ANN";
       })},
      {split({"disallow", "--second", " b, \"c\""}), with(request(ManagerCommand::disallow), [](auto& r) {
         r.pair.by = PairChoice::By::second_name;
         // A leading blank, a comma and quotes all survive in a name; only the letters change
         // case.
         r.pair.name = " B, \"C\"";
       })},
      {split({"unlock", "4"}), with(request(ManagerCommand::unlock), [](auto& r) { r.pair.number = 4; })},
      {split({"allow", "4"}), with(request(ManagerCommand::allow), [](auto& r) { r.pair.number = 4; })},
      {split({"pack"}), request(ManagerCommand::pack)},
      {split({"pack", "--wait", "90"}), with(request(ManagerCommand::pack), [](auto& r) { r.wait_seconds = 90; })},
      {split({"pack", "--wait", "0000010"}), with(request(ManagerCommand::pack), [](auto& r) { r.wait_seconds = 10; })},
      {split({"import", "pairs.csv"}), with(request(ManagerCommand::import), [](auto& r) { r.file = "pairs.csv"; })},
      {split({"check"}), request(ManagerCommand::check)},
  };
  for (const Case& c : cases) {
    std::string words;
    // Wraps each word in brackets so that blanks and empty words show in the trace, e.g.
    // "[add][john smith][jsmith  ]".
    for (std::string_view word : c.arguments) words += "[" + std::string(word) + "]";
    SCOPED_TRACE(words);
    ParsedRequest parsed = parse_command(c.arguments);
    ASSERT_TRUE(parsed.request) << parsed.bad_usage;
    const CommandRequest& got = *parsed.request;
    // Each field is compared on its own, so a failure names the field that differs.
    EXPECT_EQ(got.command, c.expected.command);
    EXPECT_EQ(got.format, c.expected.format);
    EXPECT_EQ(got.first_name, c.expected.first_name);
    EXPECT_EQ(got.second_name, c.expected.second_name);
    EXPECT_EQ(got.locked, c.expected.locked);
    EXPECT_EQ(got.not_allowed, c.expected.not_allowed);
    EXPECT_EQ(got.pair.by, c.expected.pair.by);
    EXPECT_EQ(got.pair.number, c.expected.pair.number);
    EXPECT_EQ(got.pair.name, c.expected.pair.name);
    EXPECT_EQ(got.wait_seconds, c.expected.wait_seconds);
    EXPECT_EQ(got.file, c.expected.file);
  }
}

// A refused command yields no request and one reason text, which must match word for word.
TEST(CommandLine, RefusesBadUsageWithItsReason) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string bad_usage;
  };
  // Command names are case-sensitive, so "LIST" is refused. Names may have at most 25 characters.
  // NUMBER must be a whole number above zero and in range: "0", "0000", "-5", "2.5" and
  // "1234567890" are all refused. A control byte in a name is shown as a \x escape in the reason.
  const Case cases[] = {
      {split({"lsit"}), "no command \"lsit\""},
      {split({"LIST"}), "no command \"LIST\""},
      {split({"list", "--xml"}), "list has no option --xml"},
      {split({"list", "--csv", "--json"}), "--csv and --json exclude each other"},
      {split({"list", "extra"}), "list takes no arguments"},
      {split({"export", "--csv"}), "export has no option --csv"},
      {split({"add", "ann"}), "add needs FIRST and SECOND"},
      {split({"add", "a", "b", "c"}), "add takes only FIRST and SECOND"},
      {split({"add", "a", "b", "--locked", "--locked"}), "--locked is given twice"},
      {split({"add", "   ", "b"}), "FIRST \"   \" is empty"},
      {split({"add", "a", std::string_view("x\x01", 2)}), "SECOND \"x\\x01\" holds a control character"},
      {split({"add", "a", "abcdefghijklmnopqrstuvwxyz"}), "SECOND \"abcdefghijklmnopqrstuvwxyz\" has more than 25 characters"},
      {split({"add", "\x9A", "b"}), "FIRST \"\x9A\" is not text of characters of the DOS character set (code page 437)"},
      {split({"delete"}), "delete needs one of NUMBER, --first NAME, --second NAME"},
      {split({"delete", "4", "--first", "ann"}), "delete needs one of NUMBER, --first NAME, --second NAME"},
      {split({"lock", "--first"}), "--first needs a value"},
      {split({"lock", "--first", ""}), "NAME \"\" is empty"},
      {split({"unlock", "0"}), "NUMBER \"0\" is no record number"},
      {split({"unlock", "0000"}), "NUMBER \"0000\" is no record number"},
      {split({"allow", "-5"}), "NUMBER \"-5\" is no record number"},
      {split({"allow", "2.5"}), "NUMBER \"2.5\" is no record number"},
      {split({"disallow", "1234567890"}), "NUMBER \"1234567890\" is no record number"},
      {split({"pack", "--wait"}), "--wait needs a value"},
      {split({"pack", "--wait", "soon"}), "SECONDS \"soon\" is no whole number"},
      {split({"pack", "now"}), "pack takes no arguments but --wait SECONDS"},
      {split({"import"}), "import needs FILE.csv"},
      {split({"check", "--all"}), "check has no option --all"},
  };
  for (const Case& c : cases) {
    ParsedRequest parsed = parse_command(c.arguments);
    // If a request comes back anyway, the expected reason is printed to show what should have
    // refused it.
    EXPECT_FALSE(parsed.request) << c.bad_usage;
    EXPECT_EQ(parsed.bad_usage, c.bad_usage);
  }
}

}  // namespace
}  // namespace tndm
