// A line of the second board's PWRD file: the limits of one security level,
// fields separated by commas: a name (not read), the level, the time limit
// and the download limit in K bytes; anything after a fourth comma is ignored.
#pragma once

#include <string_view>

namespace tndm {

struct PwrdLine {
  int security_level = 0;
  int time_limit = 0;
  int download_limit = 0;
};

// Reads the three numbers the way the board's own reader does: each is the
// number at the start of the text after the first, second and third comma,
// where a missing comma makes the next search start again from the line's
// start (so "10" alone gives 10 three times, and "ABC,10" gives 10, 0, 10).
// Values outside 16 bits: error 6.
PwrdLine read_pwrd_line(std::string_view line);

// Opens the PWRD file on `channel` for line reading (read access, shared);
// a missing file: error 53.
void open_pwrd(std::string_view path, int channel);

}  // namespace tndm
