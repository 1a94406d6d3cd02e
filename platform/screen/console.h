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

// Keeps the screen off the caller's line `line_fd`: when the screen's stream
// is that same terminal, socket or pipe (a telnet daemon gives its login
// program one pty as all three standard descriptors), the screen's lines go
// from now on to the file the environment variable TNDM_SCREEN names
// (appended, made when missing), or nowhere when it names none or cannot be
// opened. set_screen_stream() chooses a standard stream again.
void keep_screen_off_line(int line_fd);

// The screen of a door whose caller is its standard input and output: on
// standard error, kept off both (keep_screen_off_line).
void screen_beside_standard_io_caller();

// The console in use: the real one (standard output unless set_screen_stream
// chose standard error) unless a test installed another.
Console& console();
// Installs `replacement` (not owned); nullptr puts standard output back.
void set_console(Console* replacement);

}  // namespace tndm
