#include "platform/screen/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/charset/cp437.h"
#include "platform/os/os.h"

namespace tndm {
namespace {

// Whether descriptors `a` and `b` reach one caller: the same terminal, socket
// or pipe, through whatever descriptions. Files and other devices (/dev/null
// on two standard descriptors) are never a line.
bool same_line(int a, int b) {
  struct stat first {}, second {};
  if (os().fstat(a, &first) != 0 || os().fstat(b, &second) != 0) return false;
  const auto is_line = [](const struct stat& info, int fd) {
    return S_ISSOCK(info.st_mode) || S_ISFIFO(info.st_mode) || (S_ISCHR(info.st_mode) && ::isatty(fd));
  };
  if (!is_line(first, a) || !is_line(second, b)) return false;
  if (S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode)) return first.st_rdev == second.st_rdev;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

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
    file_ = stream == ScreenStream::standard_output ? stdout : stderr;
    terminal_ = -1;
  }
  void keep_off(int line_fd) {
    if ((file_ != stdout && file_ != stderr) || !same_line(::fileno(file_), line_fd)) return;
    file_ = nullptr;
    terminal_ = 0;
    const char* path = std::getenv("TNDM_SCREEN");
    if (path == nullptr || *path == '\0') return;
    const int fd = os().open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // like a monitor that is off: the run goes on
    file_ = ::fdopen(fd, "a");
    if (file_ == nullptr) os().close(fd);
  }

 private:
  bool is_terminal() {
    if (terminal_ < 0) terminal_ = file_ != nullptr && ::isatty(::fileno(file_)) ? 1 : 0;
    return terminal_ == 1;
  }
  // A failed write (a screen nobody reads any more) is dropped.
  void put(std::string_view bytes) {
    if (file_ == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
  }
  // Standard output or error, the file TNDM_SCREEN names, or none.
  std::FILE* file_ = stdout;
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

void keep_screen_off_line(int line_fd) { standard_stream.keep_off(line_fd); }

void screen_beside_standard_io_caller() {
  set_screen_stream(ScreenStream::standard_error);
  keep_screen_off_line(STDIN_FILENO);
  keep_screen_off_line(STDOUT_FILENO);
}

}  // namespace tndm
