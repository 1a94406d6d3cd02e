// The local screen of the door and the recorder: lines of text on standard
// output (standard error when standard output is the caller's line, see
// set_screen_stream). On a terminal, board texts (code page 437 bytes) are shown as the
// matching characters and clearing uses the terminal's escape sequence; when
// standard output is not a terminal, the bytes go out unchanged with no
// escape sequences at all.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

class Console {
 public:
  virtual ~Console() = default;
  virtual void clear() = 0;
  // Writes the text and a line end.
  virtual void write_line(std::string_view text) = 0;
  // Writes the text with no line end.
  virtual void write(std::string_view text) = 0;
};

// A console that keeps what was written, for tests.
class RecordingConsole : public Console {
 public:
  void clear() override { output += "<clear>"; }
  void write_line(std::string_view text) override { (output += text) += '\n'; }
  void write(std::string_view text) override { output += text; }
  std::string output;
};

// Which stream the real console writes to: standard output, or standard
// error when standard output is the caller's line (a door run as a standard
// I/O door), so that the caller does not get the screen's lines as well.
// Whether it is a terminal is judged on that stream.
enum class ScreenStream { standard_output, standard_error };
void set_screen_stream(ScreenStream stream);

// The console in use: the real one (standard output unless set_screen_stream
// chose standard error) unless a test installed another.
Console& console();
// Installs `replacement` (not owned); nullptr puts standard output back.
void set_console(Console* replacement);

}  // namespace tndm
