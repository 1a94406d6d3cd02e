/*
 * Reads and checks a CSV import. ImportReader::take gathers text until it holds whole rows.
 * check_rows parses those rows with parse_csv and turns each into a pair through check_row. finish
 * checks what is left over and empties the pairs if any problem was found. read_import_rows and
 * read_import_file feed a reader from a string or from a file in blocks, and next_line_ keeps
 * every problem tied to its line across parts.
 */
#include "manager/command/pair_import.h"

#include <algorithm>
#include <limits>

#include "common/runtime/file_access.h"
#include "common/runtime/text.h"
#include "manager/command/csv.h"
#include "manager/command/pair_listing.h"
#include "manager/model/name_text.h"

namespace tndm {
namespace {

// Indexes into a row's fields, in the order of kCsvColumns as a listing writes them.
enum Column { kRecord, kFirst, kSecond, kLock, kAllow, kDeleted };

bool is_whole_number(std::string_view text) {
  // An empty text passes, so an empty record column is accepted.
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "Y" or "N" in either case, as the flag's byte; 0 for anything else.
char yes_or_no(std::string_view text) {
  // "y" gives 'Y'; "yes" or an empty field gives 0, which the callers take as a refusal.
  std::string upper = upper_case(text);
  return upper == "Y" || upper == "N" ? upper[0] : 0;
}

// The pair a row gives, or the row's problem.
std::string check_row(const CsvRow& row, AliasRecord& pair) {
  // Checks run in column order, and the first failure is the row's one problem.
  if (!row.problem.empty()) return row.problem;
  const std::vector<std::string>& f = row.fields;
  if (f.size() != kCsvColumns.size())
    return std::to_string(kCsvColumns.size()) + " columns expected, found " + std::to_string(f.size());
  if (!is_whole_number(f[kRecord])) return "record " + quoted(f[kRecord]) + " is not a record number";
  NameInput first = name_from_text(f[kFirst]);
  if (!first.refusal.empty()) return "first_name " + first.refusal;
  NameInput second = name_from_text(f[kSecond]);
  if (!second.refusal.empty()) return "second_name " + second.refusal;
  if (second.name.empty()) return "second_name is empty";
  const char lock = yes_or_no(f[kLock]), allow = yes_or_no(f[kAllow]), deleted = yes_or_no(f[kDeleted]);
  if (!lock) return "lock_flag " + quoted(f[kLock]) + " is neither Y nor N";
  if (!allow) return "allow_flag " + quoted(f[kAllow]) + " is neither Y nor N";
  if (!deleted) return "deleted " + quoted(f[kDeleted]) + " is neither Y nor N";
  // A deleted row must have an empty first name and a live row a non-empty one; both need a second
  // name.
  if (deleted == 'Y' && !first.name.empty()) return "a deleted pair has an empty first_name";
  if (deleted == 'N' && first.name.empty()) return "first_name is empty";
  pair = AliasRecord{first.name, second.name, lock, allow};
  return "";
}

// The number of line ends in `text`: CR LF, a lone CR or a lone LF.
long line_ends(std::string_view text) {
  long count = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++count;
  return count;
}

std::string heading_problem(long line) {
  std::string names;
  for (std::string_view column : kCsvColumns) names += (names.empty() ? "" : ",") + std::string(column);
  return "line " + std::to_string(line) + ": the first line must name the columns " + names;
}

}  // namespace

bool ImportReader::take(std::string_view part) {
  if (stopped_) return false;
  pending_.append(part);
  // Rows end at a line end outside double quotes; the text up to the last
  // such end is whole rows. A CR at the very end waits for what follows it.
  size_t whole = 0;
  // Scanning resumes at scanned_, so each byte is looked at once even when a long row arrives in
  // many parts.
  size_t i = scanned_;
  for (; i < pending_.size(); ++i) {
    const char c = pending_[i];
    if (c == '"') {
      // A doubled quote toggles twice and leaves the state as it was, so "a""b" stays inside
      // quotes until its closing quote.
      in_quotes_ = !in_quotes_;
    } else if (!in_quotes_ && c == '\n') {
      whole = i + 1;
    } else if (!in_quotes_ && c == '\r') {
      // A CR at the end of pending_ stops the scan there and is looked at again with the next
      // part, so a CR LF split between parts is not taken as two ends.
      if (i + 1 >= pending_.size()) break;
      if (pending_[i + 1] != '\n') whole = i + 1;
    }
  }
  scanned_ = i;
  if (whole > 0) {
    check_rows(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    // Keeps scanned_ relative to the start of pending_ after the erase.
    scanned_ -= whole;
  }
  // What is still pending is one unfinished row; beyond kLongestRow it can be no row of a listing,
  // and stopping here bounds the memory held.
  if (!stopped_ && pending_.size() > kLongestRow)
    stop("line " + std::to_string(next_line_) + ": a row of more than " + std::to_string(kLongestRow) +
         " bytes is no row of a listing");
  return !stopped_;
}

ImportRows ImportReader::finish() {
  // Text after the last line end is a final row without a line end.
  if (!stopped_ && !pending_.empty()) check_rows(pending_);
  if (!stopped_ && !heading_seen_) stop(heading_problem(1));
  if (!result_.problems.empty()) {
    result_.pairs.clear();
    result_.lines.clear();
  }
  return std::move(result_);
}

void ImportReader::stop(std::string problem) {
  result_.problems.push_back(std::move(problem));
  stopped_ = true;
}

void ImportReader::check_rows(std::string_view text) {
  const std::vector<CsvRow> rows = parse_csv(text, next_line_);
  // Advancing by every line end in the text, quoted ones included, makes the next part's rows
  // start on the right line.
  next_line_ += line_ends(text);
  const std::vector<std::string> heading(kCsvColumns.begin(), kCsvColumns.end());
  for (const CsvRow& row : rows) {
    if (stopped_) return;
    if (!heading_seen_) {
      heading_seen_ = true;
      // The heading must match the column names exactly, case included; a mismatch stops reading.
      if (!row.problem.empty() || row.fields != heading) stop(heading_problem(row.line));
      continue;
    }
    // Bad rows count too, so most_rows_ bounds the rows read, not only those kept.
    if (++rows_ > most_rows_) {
      stop("line " + std::to_string(row.line) + ": more rows than the alias file can take (" +
           std::to_string(most_rows_) + " at most)");
      return;
    }
    AliasRecord pair;
    if (std::string problem = check_row(row, pair); !problem.empty()) {
      result_.problems.push_back("line " + std::to_string(row.line) + ": " + problem);
      // Reaching kMostProblems adds one more line saying that reading stopped.
      if (result_.problems.size() >= kMostProblems)
        stop("reading stopped after " + std::to_string(kMostProblems) + " bad rows");
    } else {
      result_.pairs.push_back(std::move(pair));
      result_.lines.push_back(row.line);
    }
  }
}

ImportRows read_import_rows(std::string_view csv) {
  // The text is already in memory, so no bound on the rows is set here.
  ImportReader reader(std::numeric_limits<long>::max());
  reader.take(csv);
  return reader.finish();
}

ImportRows read_import_file(const std::string& path, int channel, long most_rows) {
  // A text open fails on a missing file, where a byte open would create it.
  open_file(path, channel, FileKind::text_input, Access::read, Sharing::shared);
  close_file(channel);
  // The file is then read through a byte open.
  open_file(path, channel, FileKind::byte, Access::read, Sharing::shared);
  ImportReader reader(most_rows);
  constexpr long kBlock = 64 * 1024;
  for (long left = file_length(channel); left > 0;) {
    const long size = std::min(left, kBlock);
    // Once take returns false, the rest of the file is left unread; finish still reports the
    // problems.
    if (!reader.take(read_bytes(channel, size))) break;
    left -= size;
  }
  close_file(channel);
  return reader.finish();
}

}  // namespace tndm
