// tndmlink: the new-pair recorder. Started in the node's directory, with the
// configuration file's path or none, after a caller's new-user registration
// on the second board.
#include "platform/os/standard_streams.h"
#include "recorder/recorder_main.h"

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  return tndm::recorder_main(argc, argv);
}
