/*
 * Shows a sysop's display file line by line, on the local screen and, for a remote caller, on his
 * line. There is a one-second pause after each line and, optionally, one more after the last. The
 * display channel is opened and closed within the call.
 */
#include "door/run/display_file.h"

#include <string>

#include "common/runtime/file_access.h"
#include "platform/os/pause.h"
#include "platform/screen/console.h"

namespace tndm {

void show_display_file(RunState& state, std::string_view path, FinalPause final_pause) {
  open_file(path, kDisplayChannel, FileKind::text_input, Access::unspecified, Sharing::shared);
  while (!at_end_of_file(kDisplayChannel)) {
    std::string line = read_line(kDisplayChannel);
    console().write_line(line);
    // Only the line sent to the caller gets kLineEnd added; the screen gets the line through
    // write_line.
    if (!state.local_mode) state.line.transmit(line + kLineEnd);
    current_pause().pause_seconds(1);
  }
  if (final_pause == FinalPause::yes) current_pause().pause_seconds(1);
  close_file(kDisplayChannel);
}

}  // namespace tndm
