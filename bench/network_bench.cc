// The door's and the recorder's pass with the board on a GlusterFS volume
// (mounted with the README's options) against the same pass on a local
// folder, as ratios, and the system calls of one door run on the volume: each
// of them a trip to the server. No limit is set; the figures say what a node
// on another machine pays.
//
// The volume comes up through scripts/with-glusterfs-mounts, which runs this
// benchmark again with the mounts in TNDM_TWO_MOUNTS; where the machine cannot
// bring it up (not root, no FUSE, no GlusterFS), the benchmark says so and
// passes.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "child_timing.h"
#include "door_board.h"
#include "os_call_counts.h"
#include "recorder_board.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

constexpr int kNetworkRounds = 10;

// This benchmark again, under the script that brings the volume up.
int run_with_mounts(const char* self) {
  testing::ChildProcess script({.standard = {0, 1, 2}}, std::string(TNDM_SOURCE_DIR) + "/scripts/with-glusterfs-mounts",
                               {self});
  const int code = script.wait().exit_code;
  if (code == 77) {
    std::printf("GlusterFS benchmark skipped: the volume cannot be brought up here (the reason is above)\n");
    return 0;
  }
  return code;
}

}  // namespace

int main(int, char** argv) {
  const char* mounts = std::getenv("TNDM_TWO_MOUNTS");
  if (!mounts) return run_with_mounts(argv[0]);
  std::string mount;
  std::istringstream(mounts) >> mount;

  DoorBoard local_door(kLargest), network_door(kLargest, mount);
  RecorderBenchBoard local_recorder(kLargest), network_recorder(kLargest, mount);
  auto best = best_child_times_in_turns(
      kNetworkRounds, {{[&] { local_door.refresh(); }, [&] { local_door.run_door_pass(); }},
                       {[&] { network_door.refresh(); }, [&] { network_door.run_door_pass(); }},
                       {[&] { local_recorder.refresh(); }, [&] { local_recorder.run_recorder_pass(); }},
                       {[&] { network_recorder.refresh(); }, [&] { network_recorder.run_recorder_pass(); }}});
  if (!network_door.handed_on() || !network_recorder.appended()) {
    std::fprintf(stderr, "a pass on the GlusterFS volume did not do its work\n");
    return 2;
  }
  std::printf("%-48s %6.2f x local folder (shown only; %.3f s against %.3f s)\n",
              "door hand-off on GlusterFS, 32767 records", best[1] / best[0], best[1], best[0]);
  std::printf("%-48s %6.2f x local folder (shown only; %.3f s against %.3f s)\n",
              "recorder scan and append on GlusterFS", best[3] / best[2], best[3], best[2]);
  network_door.refresh();
  report_os_calls("  system calls of one door run on GlusterFS", count_os_calls([&] { network_door.run_door_pass(); }));
  return 0;
}
