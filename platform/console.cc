#include "platform/console.h"

#include <unistd.h>

#include <cstdio>

#include "platform/cp437.h"

namespace tndm {
namespace {

class StandardOutput : public Console {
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

 private:
  bool is_terminal() {
    if (terminal_ < 0) terminal_ = ::isatty(STDOUT_FILENO) ? 1 : 0;
    return terminal_ == 1;
  }
  static void put(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }
  int terminal_ = -1;
};

StandardOutput standard_output;
Console* current_console = &standard_output;

}  // namespace

Console& console() { return *current_console; }

void set_console(Console* replacement) {
  current_console = replacement ? replacement : &standard_output;
}

}  // namespace tndm
