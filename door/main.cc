// tndm, the door: started by the first board when a caller chooses it, it
// hands him on into the second board under his account there.
#include "door/door_main.h"
#include "platform/os/standard_streams.h"

int main(int argc, char** argv) {
  tndm::prepare_standard_streams();
  return tndm::door_main(argc, argv, tndm::caller_line_from_environment);
}
