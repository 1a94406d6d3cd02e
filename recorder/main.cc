// tndmlink: the new-pair recorder. Started with no arguments in the node's
// directory, after a caller's new-user registration on the second board.
#include "platform/standard_streams.h"
#include "recorder/recorder_main.h"

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  return tndm::recorder_main(argc, argv);
}
