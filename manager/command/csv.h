// Comma-separated values as the manager writes and reads them (RFC 4180): a
// field is put in double quotes when it holds a comma, a double quote or a
// line end, or begins or ends with a blank; inside quotes a double quote is
// doubled. Lines are written with LF; CR LF and LF are both read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tndm {

// One field, quoted when it needs to be.
std::string csv_field(std::string_view text);
// The fields joined by commas, each through csv_field, and a line end.
std::string csv_line(const std::vector<std::string>& fields);

// One row of a CSV text. `line` is the line the row begins on, from 1.
// A row that breaks the quoting rules has a `problem` (and the fields read
// before it); reading goes on at the next line.
struct CsvRow {
  long line = 0;
  std::vector<std::string> fields;
  std::string problem;
};

// Every row of `text`, in order. Empty lines are passed over; a quoted field
// may hold commas, doubled quotes and line ends. A byte-order mark at the
// start is dropped. Problems: text after a closing quote, a double quote
// inside a field that does not begin with one, a quoted field not closed.
// `first_line` is the number of the text's first line: a text read in parts
// is parsed part by part, each part a whole number of rows, and the
// byte-order mark is looked for only in the part that begins at line 1.
std::vector<CsvRow> parse_csv(std::string_view text, long first_line = 1);

}  // namespace tndm
