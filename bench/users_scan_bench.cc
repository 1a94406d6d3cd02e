// A scan of a USERS file of 32767 records through the file runtime, as the
// door searches it, against reading the same file plainly in large blocks;
// and the memory the scan needs for a small and for the largest file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "common/file_access.h"
#include "common/user_record.h"

using namespace tndm;
using namespace tndm::bench;

namespace {

std::string make_users(const std::string& path, long records) {
  std::string record(kUserRecordLength, ' ');
  FILE* out = std::fopen(path.c_str(), "wb");
  for (long n = 1; n <= records; ++n) {
    std::string name = "USER " + std::to_string(n);
    record.replace(0, 25, name + std::string(25 - name.size(), ' '));
    std::fwrite(record.data(), 1, record.size(), out);
  }
  std::fclose(out);
  return path;
}

// Looks for a name that is only in the last record, as the door does.
long scan(const std::string& path, const std::string& wanted) {
  long count = open_users(path, 2, Access::read);
  long found = find_user_name(2, 2, count, wanted);
  close_file(2);
  return found;
}

}  // namespace

int main() {
  char dir_template[] = "/tmp/tndm-bench-XXXXXX";
  std::string dir = ::mkdtemp(dir_template);
  std::string small = make_users(dir + "/USERS.SMALL", 100);
  std::string large = make_users(dir + "/USERS", 32767);
  std::string last = "USER 32767" + std::string(15, ' ');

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
  std::remove(small.c_str());
  std::remove(large.c_str());
  ::rmdir(dir.c_str());
  return ok ? 0 : 1;
}
