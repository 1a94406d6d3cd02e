// tndmmgr, the alias file manager: the sysop's full-screen editor of the
// alias file, run in the directory that holds tndM.CFG; given a command, it
// runs that one command instead of the screen.
#include "manager/manager_main.h"
#include "manager/screen/manager_screen.h"
#include "platform/os/standard_streams.h"
#include "platform/terminal/terminal.h"

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  tndm::TextScreen screen;
  tndm::Terminal terminal(screen, tndm::kRowsDrawn);
  return tndm::manager_main(argc, argv, screen, terminal);
}
