/*
 * Implements the real console on standard output or standard error, as chosen by
 * set_screen_stream. Text is converted from code page 437 to UTF-8, and clear sends its escape
 * sequence, only when that stream is a terminal. Each write is flushed at once.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cstdio>

#include "platform/cp437.h"

namespace tndm {
namespace {

class StandardStream : public Console {
 public:
  void clear() override {
    if (is_terminal()) put("\x1b[H\x1b[2J");
  }
  void write_line(std::string_view text) override {
    write(text);
    put("\n");
  }
  void write(std::string_view text) override {
    put(is_terminal() ? cp437_to_utf8(text) : std::string(text));
  }
  void choose(ScreenStream stream) {
    stream_ = stream;
    // Setting -1 makes the next write ask isatty again, this time for the newly chosen stream.
    terminal_ = -1;
  }

 private:
  bool is_terminal() {
    const int fd = stream_ == ScreenStream::standard_output ? STDOUT_FILENO : STDERR_FILENO;
    // isatty is asked once per stream choice, and the answer is kept in terminal_.
    if (terminal_ < 0) terminal_ = ::isatty(fd) ? 1 : 0;
    return terminal_ == 1;
  }
  // A failed write (a screen nobody reads any more) is dropped.
  void put(std::string_view bytes) {
    std::FILE* file = stream_ == ScreenStream::standard_output ? stdout : stderr;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
  }
  ScreenStream stream_ = ScreenStream::standard_output;
  int terminal_ = -1;
};

StandardStream standard_stream;
Console* current_console = &standard_stream;

}  // namespace

Console& console() { return *current_console; }

void set_console(Console* replacement) {
  current_console = replacement ? replacement : &standard_stream;
}

void set_screen_stream(ScreenStream stream) { standard_stream.choose(stream); }

}  // namespace tndm
