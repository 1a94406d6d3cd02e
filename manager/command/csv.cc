/*
 * Writes and reads CSV text for the listing and import commands. csv_field quotes a field only
 * when needs_quotes asks for it, and csv_line joins such fields. parse_csv walks the text with one
 * index `at` and a running line number. It hands quoted fields to read_quoted and line ends to
 * take_line_end, so each row keeps the line it began on even when a quoted field spans lines.
 */
#include "manager/command/csv.h"

namespace tndm {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An empty field is written as nothing; a leading or trailing blank is quoted so that it stays
// part of the field.
bool needs_quotes(std::string_view text) {
  if (text.empty()) return false;
  return text.find_first_of(",\"\r\n") != std::string_view::npos || text.front() == ' ' || text.back() == ' ';
}

// Past the end counts as a line end, so the last row needs no final newline.
bool at_line_end(std::string_view text, size_t at) { return at >= text.size() || text[at] == '\n' || text[at] == '\r'; }

// Moves `at` past the line end at `at` (CR LF, CR or LF), counting the line.
void take_line_end(std::string_view text, size_t& at, long& line) {
  if (at >= text.size()) return;
  // CR LF is taken as one end, so such a line is counted once.
  if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
  ++at;
  ++line;
}

void skip_rest_of_line(std::string_view text, size_t& at, long& line) {
  while (!at_line_end(text, at)) ++at;
  take_line_end(text, at, line);
}

// Reads one quoted field from the opening quote at `at`; false with the row's
// problem set when it breaks the rules.
bool read_quoted(std::string_view text, size_t& at, long& line, CsvRow& row, std::string& field) {
  ++at;  // the opening quote
  for (;;) {
    if (at >= text.size()) {
      row.problem = "a quoted field is not closed";
      return false;
    }
    char c = text[at];
    if (c == '"') {
      if (at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        at += 2;
        continue;
      }
      ++at;
      if (at_line_end(text, at) || text[at] == ',') return true;
      row.problem = "text after a closing double quote";
      return false;
    }
    // A line end inside quotes is kept in the field but still counted, a CR only when no LF
    // follows it, so CR LF adds one to `line`, as take_line_end does.
    if (c == '\n' || (c == '\r' && !(at + 1 < text.size() && text[at + 1] == '\n'))) ++line;
    field += c;
    ++at;
  }
}

}  // namespace

std::string csv_field(std::string_view text) {
  if (!needs_quotes(text)) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // Each double quote is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csv_field(fields[i]);
  }
  return line + "\n";
}

std::vector<CsvRow> parse_csv(std::string_view text, long first_line) {
  if (first_line == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::vector<CsvRow> rows;
  size_t at = 0;
  long line = first_line;
  while (at < text.size()) {
    if (at_line_end(text, at)) {
      take_line_end(text, at, line);
      continue;
    }
    CsvRow row;
    row.line = line;
    for (;;) {
      std::string field;
      if (text[at] == '"') {
        if (!read_quoted(text, at, line, row, field)) break;
      } else {
        while (!at_line_end(text, at) && text[at] != ',' && text[at] != '"') field += text[at++];
        if (at < text.size() && text[at] == '"') {
          row.problem = "a double quote inside a field that does not begin with one";
          break;
        }
      }
      row.fields.push_back(std::move(field));
      if (at < text.size() && text[at] == ',') {
        ++at;
        // "a,b," gives three fields, the last one empty; without this the trailing comma would be
        // lost.
        if (at_line_end(text, at)) row.fields.emplace_back();  // a last field left empty
        else continue;
      }
      break;
    }
    // After a problem the rest of the line is skipped, so the next row starts on a fresh line;
    // after a good row this only moves past the line end.
    skip_rest_of_line(text, at, line);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tndm
