// A scan of a USERS file of 32767 records through the file runtime, as the
// door searches it, against reading the same file plainly in large blocks;
// and the memory the scan needs for a small and for the largest file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "board_files.h"
#include "common/board/user_record.h"
#include "common/runtime/file_access.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

// Looks for a name that is only in the last record, as the door does.
long scan(const std::string& path, const std::string& wanted) {
  long count = open_users(path, 2, Access::read);
  long found = find_user_name(2, 2, count, wanted);
  close_file(2);
  return found;
}

}  // namespace

int main() {
  ScratchDir dir;
  std::string small = dir / "USERS.SMALL";
  std::string large = dir / "USERS";
  write_users(small, 100, "USER 100");
  write_users(large, 32767, "USER 32767");
  std::string last = name25("USER 32767");

  scan(small, last);
  long small_memory = peak_memory_kib();
  scan(large, last);
  long large_memory = peak_memory_kib();
  double plain = best_time(7, [&] { plain_read({large}); });
  double runtime = best_time(7, [&] {
    if (scan(large, last) != 32767) std::abort();
  });

  bool ok = report_ratio("USERS scan, 32767 records", runtime / plain, 2.0);
  std::printf("%-48s %ld KiB -> %ld KiB\n", "peak memory, 100 -> 32767 records", small_memory, large_memory);
  return ok ? 0 : 1;
}
