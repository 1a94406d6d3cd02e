// Pairs as text: CSV quoting and reading, the three listings, JSON escapes,
// and the rows of an import, checked before anything is written.
#include <gtest/gtest.h>

#include "manager/command/csv.h"
#include "manager/command/pair_import.h"
#include "manager/command/pair_listing.h"
#include "support/recorder_board.h"

namespace tndm::testing {
namespace {

const std::string kHeading = "record,first_name,second_name,lock_flag,allow_flag,deleted\n";

// The pairs are numbered from 4 because records 1 to 3 are head records, and each pair is wrapped
// in the format's start and end text.
std::string listing(ListFormat format, const std::vector<std::string>& records) {
  PairListing list(format);
  std::string text = list.start();
  long n = 4;
  for (const std::string& record : records) text += list.pair(n++, record);
  return text + list.end();
}

// A field is quoted only when it holds a comma, a double quote, a newline or a leading blank.
// Inner double quotes are doubled, and an empty text stays an empty, unquoted field.
TEST(Csv, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string text, field;
  };
  const Case cases[] = {
      {"JOHN SMITH", "JOHN SMITH"}, {"", ""},           {"SMITH, JOHN", "\"SMITH, JOHN\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""}, {" LEAD", "\" LEAD\""}, {"A\nB", "\"A\nB\""},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

TEST(Csv, ReadsQuotedFieldsAndLineEndsAndNumbersRowsByTheirFirstLine) {
  const std::string text =
      "\xEF\xBB\xBF" "a,b\r\n"
      "\r\n"
      "\"x, \"\"y\"\"\",\"two\nlines\",\n"
      "last";
  std::vector<CsvRow> rows = parse_csv(text);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"x, \"y\"", "two\nlines", ""}));
  EXPECT_EQ(rows[2].line, 5);
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"last"}));
}

TEST(Csv, ReportsBrokenQuotingAndGoesOnAtTheNextLine) {
  std::vector<CsvRow> rows = parse_csv("\"a\"b,c\nab\"c\nok\n\"open,\nmore\n");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].problem, "text after a closing double quote");
  EXPECT_EQ(rows[1].problem, "a double quote inside a field that does not begin with one");
  EXPECT_EQ(rows[2].problem, "");
  EXPECT_EQ(rows[2].line, 3);
  EXPECT_EQ(rows[3].problem, "a quoted field is not closed");
  EXPECT_EQ(rows[3].line, 4);
}

// In the table the first two columns are 27 characters wide, counted in characters and not in
// bytes. The converted name "M...LLER" is 11 characters, so 16 blanks follow it. A pair with an
// empty first name is marked deleted, and a blank allow flag shows as a blank.
TEST(PairListing, WritesTableCsvAndJson) {
  const std::vector<std::string> records = {
      alias_record("JOHN SMITH", "JSMITH", 'N', 'Y'),
      alias_record("", "GONE", 'Y', 'N'),
      alias_record("M\x9A" "LLER, \"H\"", "\x01X", 'N', ' '),
  };
  EXPECT_EQ(listing(ListFormat::table, records),
            "Record  First-board name           Second-board name          Lock Allow\n"
            "     4  JOHN SMITH                 JSMITH                     N    Y\n"
            "     5                             GONE                       Y    N     deleted\n"
            "     6  M\xC3\x9CLLER, \"H\"" + std::string(14 + 2, ' ') + "\xE2\x98\xBAX                         N     \n");
  // In CSV the DOS byte is converted as in the table, but the control byte stays raw. The blank
  // allow flag is quoted because of its leading blank.
  EXPECT_EQ(listing(ListFormat::csv, records), kHeading +
                                                   "4,JOHN SMITH,JSMITH,N,Y,N\n"
                                                   "5,,GONE,Y,N,Y\n"
                                                   "6,\"M\xC3\x9CLLER, \"\"H\"\"\",\x01X,N,\" \",N\n");
  EXPECT_EQ(listing(ListFormat::json, records),
            "[\n"
            "  {\"record\": 4, \"first_name\": \"JOHN SMITH\", \"second_name\": \"JSMITH\", \"lock_flag\": \"N\", "
            "\"allow_flag\": \"Y\", \"deleted\": false},\n"
            "  {\"record\": 5, \"first_name\": \"\", \"second_name\": \"GONE\", \"lock_flag\": \"Y\", "
            "\"allow_flag\": \"N\", \"deleted\": true},\n"
            "  {\"record\": 6, \"first_name\": \"M\xC3\x9CLLER, \\\"H\\\"\", \"second_name\": \"\\u0001X\", "
            "\"lock_flag\": \"N\", \"allow_flag\": \" \", \"deleted\": false}\n"
            "]\n");
  // With no pairs JSON gives an empty array, and CSV gives only the heading.
  EXPECT_EQ(listing(ListFormat::json, {}), "[]\n");
  EXPECT_EQ(listing(ListFormat::csv, {}), kHeading);
}

TEST(PairListing, JsonEscapesEveryControlByte) {
  std::string controls;
  for (int b = 0; b < 0x20; ++b) controls += static_cast<char>(b);
  controls += "\x7F\\";
  std::string expected = "\"";
  for (int b = 0; b < 0x20; ++b) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", b);
    expected += escape;
  }
  expected += "\\u007f\\\\\"";
  EXPECT_EQ(json_string(controls), expected);
}

// A CSV listing read back gives each record's exact bytes. This covers a deleted pair, quoting, a
// leading blank, bytes above 0x7F and a name of the full 25 characters.
TEST(ImportRows, AListingReadsBackAsTheSameRecords) {
  const std::vector<std::string> records = {
      alias_record("JOHN SMITH", "JSMITH", 'N', 'Y'),
      alias_record("", "GONE", 'Y', 'N'),
      alias_record("SMITH, \"JOHN\"", " LEADING", 'Y', 'Y'),
      alias_record("\x80\x9A\xE1\xFF", "ABCDEFGHIJKLMNOPQRSTUVWXY", 'N', 'N'),
  };
  ImportRows rows = read_import_rows(listing(ListFormat::csv, records));
  ASSERT_EQ(rows.problems, std::vector<std::string>{});
  ASSERT_EQ(rows.pairs.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(rows.pairs[i].to_bytes(), records[i]) << i;
}

// Import stores names as the add command does, upper-cased and with trailing blanks dropped, and
// it accepts y and n in either case. The record column may be empty, and its number is not part of
// the stored bytes.
TEST(ImportRows, TakesRowsAsTheAddCommandStoresThem) {
  ImportRows rows = read_import_rows(kHeading + ",john,jsmith  ,y,n,n\r\n17,ann,a2,N,Y,N\n");
  ASSERT_EQ(rows.problems, std::vector<std::string>{});
  ASSERT_EQ(rows.pairs.size(), 2u);
  EXPECT_EQ(rows.pairs[0].to_bytes(), alias_record("JOHN", "JSMITH", 'Y', 'N'));
  EXPECT_EQ(rows.pairs[1].to_bytes(), alias_record("ANN", "A2", 'N', 'Y'));
}

TEST(ImportRows, EveryBadRowIsReportedWithItsLineAndNothingIsTaken) {
  const std::string good = "4,ANN,A2,N,Y,N\n";
  const std::string text = kHeading + good +
                           "5,BOB,B2,N,Y\n"                                   // line 3
                           "x,BOB,B2,N,Y,N\n"                                 // 4
                           "6,ABCDEFGHIJKLMNOPQRSTUVWXYZ,B2,N,Y,N\n"          // 5
                           "7,BOB,\"B\x01\",N,Y,N\n"                           // 6
                           "8,\x9A,B2,N,Y,N\n"                                // 7
                           "9,BOB,,N,Y,N\n"                                   // 8
                           "10,BOB,B2,X,Y,N\n"                                // 9
                           "11,BOB,B2,N,yes,N\n"                              // 10
                           "12,BOB,B2,N,Y,\n"                                 // 11
                           "13,BOB,B2,N,Y,Y\n"                                // 12
                           "14,,B2,N,Y,N\n"                                   // 13
                           "15,\"BOB\"X,B2,N,Y,N\n" +                         // 14
                           good;
  ImportRows rows = read_import_rows(text);
  EXPECT_EQ(rows.pairs.size(), 0u);
  EXPECT_EQ(rows.problems, (std::vector<std::string>{
                               "line 3: 6 columns expected, found 5",
                               "line 4: record \"x\" is not a record number",
                               "line 5: first_name has more than 25 characters",
                               "line 6: second_name holds a control character",
                               "line 7: first_name is not text of characters of the DOS character set (code page 437)",
                               "line 8: second_name is empty",
                               "line 9: lock_flag \"X\" is neither Y nor N",
                               "line 10: allow_flag \"yes\" is neither Y nor N",
                               "line 11: deleted \"\" is neither Y nor N",
                               "line 12: a deleted pair has an empty first_name",
                               "line 13: first_name is empty",
                               "line 14: text after a closing double quote",
                           }));
}

TEST(ImportRows, TheFirstLineMustNameTheColumns) {
  for (const std::string text : {"", "4,ANN,A2,N,Y,N\n", "record,first,second,lock,allow,deleted\n"}) {
    ImportRows rows = read_import_rows(text);
    EXPECT_EQ(rows.pairs.size(), 0u);
    EXPECT_EQ(rows.problems, std::vector<std::string>{"line 1: the first line must name the columns "
                                                      "record,first_name,second_name,lock_flag,allow_flag,deleted"})
        << text;
  }
  EXPECT_EQ(read_import_rows(kHeading).problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace tndm::testing
