/*
 * Takes the three numbers after the first three commas of a PWRD line.
 */
#include "common/board/pwrd_line.h"

#include "common/runtime/file_access.h"
#include "common/runtime/text.h"

namespace tndm {
namespace {

int number_after(std::string_view line, long comma) {
  // A missing comma gives 0, so the number is read from position 1, the line's start.
  return to_integer(number_value(substring(line, comma + 1, kMaxTextLength)));
}

}  // namespace

PwrdLine read_pwrd_line(std::string_view line) {
  long first = find_text(line, ",", 1);
  // "ABC,10": first is 4; no comma after it gives 0; the third search then starts again at 1 and
  // finds 4.
  long second = find_text(line, ",", first + 1);
  long third = find_text(line, ",", second + 1);
  return {number_after(line, first), number_after(line, second), number_after(line, third)};
}

void open_pwrd(std::string_view path, int channel) {
  open_file(path, channel, FileKind::text_input, Access::read, Sharing::shared);
}

}  // namespace tndm
