// The alias file: fixed 52-byte records that pair a caller's first-board name
// with his second-board name, with the sysop's lock and allow flags.
//
//   bytes  1-25  first_name   upper case, blank-padded
//   bytes 26-50  second_name  upper case, blank-padded
//   byte  51     lock_flag    "Y" locked out, "N" not
//   byte  52     allow_flag   "Y" allowed, "N" not
//
// Records 1 to 3 are head records ("X" x 25 twice, "NY" in a new file); pairs
// start at record 4. A deleted pair has a first_name of 25 blanks.
#pragma once

#include <string>
#include <string_view>

#include "common/runtime/field_place.h"
#include "common/runtime/file_access.h"

namespace tndm {

inline constexpr long kAliasRecordLength = 52;
inline constexpr long kNameLength = 25;
inline constexpr long kHeadRecords = 3;
inline constexpr long kFirstPairRecord = kHeadRecords + 1;

namespace alias_field {
inline constexpr FieldPlace first_name{1, kNameLength};
inline constexpr FieldPlace second_name{kNameLength + 1, kNameLength};
}  // namespace alias_field

struct AliasRecord {
  std::string first_name;   // 25 bytes
  std::string second_name;  // 25 bytes
  char lock_flag = 'N';
  char allow_flag = 'Y';

  // From 52 bytes as stored.
  static AliasRecord from_bytes(std::string_view bytes);
  // The 52-byte record text. Names longer than 25 bytes: error 5 (they could
  // not be stored without shifting the fields); shorter ones are blank-filled.
  std::string to_bytes() const;
};

// The text of each head record: 25 "X" twice, "N", "Y".
std::string head_record_text();

// The alias file on one channel: shared for reading and writing by all three
// programs, created empty when missing.
class AliasFile {
 public:
  // Opens the file on `channel`; the count is taken from its length now.
  // When a pack was stopped part-way (its marker lies beside the file, see
  // common/alias/pack_marker.h), the pack is finished first, so that nothing is
  // ever read from or appended to a file cut short; its failures are the
  // open's (common/alias/pack_repair.h).
  void open(std::string_view path, int channel);
  // The same without looking for an unfinished pack: for the pack itself,
  // which has its marker out while it rewrites the file.
  void open_as_is(std::string_view path, int channel);
  void close();
  // The number of records: taken from the file's length at the open, then
  // raised by this program's own writes past it (an append, a new file's
  // head records, a pack's rewrite). Records another program appends
  // meanwhile lie beyond it.
  long record_count() const { return record_count_; }
  int channel() const { return channel_; }

  // Record n (1 <= n; below: error 63); past the end its bytes read as 0x00.
  AliasRecord read_record(long n);
  // The raw 52 bytes of record n.
  std::string read_record_bytes(long n);
  // The number of the first record from `first` to `last` that holds one of
  // the names in its field, all 25 bytes exactly; 0 when none does. The whole
  // file is compared in the read-ahead (find_record), with its errors.
  long find(long first, long last, std::initializer_list<FieldMatch> any_of) {
    return find_record(channel_, first, last, any_of);
  }
  // The record the last find stopped at, as it was read then.
  AliasRecord found_record() const;
  // Writes the 52 bytes at record n; n = record_count() + 1 appends, and a
  // record past the count raises the count to n.
  void write_record(long n, std::string_view bytes);
  // Writes the record after the last one in the file, its place taken from
  // the file's length under the append lock, so that no other program's pair
  // is overwritten; the count follows. Returns the record number written.
  long append_record(std::string_view bytes);
  // The same under an append lock the caller already holds on this file, for
  // a caller that checks the file before it appends.
  long append_record(std::string_view bytes, const AppendLock& held);
  // Under the append lock the caller holds: writes the head records the file
  // lacks (a missing or new file has none), so that what is appended next is
  // a pair at record 4 or later, where every program looks for pairs. Records
  // already there are left as they are.
  void complete_head_records(const AppendLock& held);
  // The count taken afresh from the file's length.
  long count_on_disk() const;
  // Takes the count afresh from the file's length and drops what was read
  // ahead, so that records other programs appended or changed meanwhile are
  // counted and read from now on.
  void refresh();

 private:
  int channel_ = 0;
  long record_count_ = 0;
};

}  // namespace tndm
