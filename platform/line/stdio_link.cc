#include "platform/line/stdio_link.h"

#include <termios.h>
#include <unistd.h>

#include "platform/line/restore_at_end.h"
#include "platform/os/os.h"
#include "platform/os/pause.h"
#include "platform/screen/console.h"

namespace tndm {

StdioLink::~StdioLink() { close(); }

int StdioLink::open() {
  close();
  // Both settings are read before either changes: standard input and output
  // are often the same terminal.
  ::termios found[2];
  bool terminal[2];
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) terminal[fd] = os().tcgetattr(fd, &found[fd]) == 0;
  if (const int failure = writer_.attach(STDOUT_FILENO); failure != 0) return failure;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (!terminal[fd]) continue;
    restore_terminal_at_end(fd, found[fd]);
    ::termios raw = found[fd];
    ::cfmakeraw(&raw);
    os().tcsetattr(fd, TCSANOW, &raw);
  }
  screen_beside_standard_io_caller();
  set_pause_reads_keyboard(false);
  open_ = true;
  return 0;
}

void StdioLink::transmit(std::string_view bytes) {
  if (open_) writer_.send(bytes);
}

void StdioLink::close() {
  if (!open_) return;
  writer_.detach();  // standard output's flags and settings
  restore_now(STDIN_FILENO);
  open_ = false;
}

}  // namespace tndm
