// Files by channel number: the one layer through which all three programs
// reach their files. A channel (1-255) holds at most one open file for the
// rest of the run, in one of four kinds. Every failure throws RunError with
// the error number named below.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/runtime/field_place.h"
#include "platform/files/file_sharing.h"

namespace tndm {

enum class FileKind { text_input, text_output, record, byte };
enum class Access { unspecified, read, write, read_write };
// shared: other programs may open the file for reading and writing at the same
// time. none: the system's default mode, which refuses while any other program
// of the suite has the file open.
enum class Sharing { shared, none };

inline constexpr long kDefaultRecordLength = 128;
// Sequential record fetches read this much ahead, in whole records. On a
// local disk the window stays small enough for the processor's cache to hold
// it while the records are compared; on a network file system every read is a
// trip to the server, so a scan of the largest USERS file reads it in a dozen
// windows, still far below the programs' memory.
inline constexpr long kReadAheadBytes = 64 * 1024;
inline constexpr long kNetworkReadAheadBytes = 1024 * 1024;

// Opens `path` (a DOS-style name, see platform/files/dos_path.h: blanks at its end
// are dropped) on `channel`.
// Checks first: channel above 255, empty path or channel 0: 52; channel in use:
// 55; record length below 1: 5; a path of blanks only: 52. A missing directory
// gives 76, too many open files 67. Only a regular file or /dev/null is a file
// (platform/files/file_type.h): a directory, a FIFO, a socket or another device is
// refused at once with 75, whatever the kind, and nothing waits on it. Text
// input of a missing file gives 53 and creates nothing; it is refused with 70
// while another program holds the file exclusively, and with 75 otherwise (a
// device that refuses, no permission). The other kinds create a
// missing file empty, whatever the access: a failed creation gives 67 when the
// directory is full and 75 otherwise (text output: 67 for anything but a
// refusal). A text output file is emptied when its first output is flushed or
// when it is closed. Afterwards the next record is record 1 and the byte and
// text positions are at the first byte.
void open_file(std::string_view path, int channel, FileKind kind, Access access = Access::unspecified,
               Sharing sharing = Sharing::none, long record_length = kDefaultRecordLength);

// What open_file(path, any free channel, kind, access, ...) would meet, found
// by the same lookup and open without creating, changing or holding anything
// (the sharing holds of other programs are not looked at).
struct OpenOutcome {
  int error_number = 0;       // 0: the open would succeed
  int cause = 0;              // the errno behind the error; 0 for a name that names nothing
  bool would_create = false;  // the file is missing and the open would create it
};
OpenOutcome judge_open(std::string_view path, FileKind kind, Access access);

// Writes what is held and closes; a channel with no open file is passed over.
// A write that does not fit still closes the channel, then throws 61.
void close_file(int channel);
// Closes every channel; throws the first failure's number after all are closed.
void close_all_files();
bool channel_is_open(int channel);

// The file's length in bytes now, pending output included.
long file_length(int channel);
// length / record_length, rounded to the nearest whole number, a half going
// to the even number.
long count_records(long length, long record_length);

// Record n occupies bytes (n - 1) * record length + 1 to n * record length.
// n below 1: 63; not a record file: 54. A fetch past the end of the file gives
// 0x00 for the missing bytes. The fetched record becomes the current one.
void fetch_record(int channel, long n);
void fetch_next_record(int channel);
// The record buffer: the record last fetched or stored.
std::string record_buffer(int channel);
// fetch_record, then the record buffer without a copy; valid until the
// channel's next record operation or close.
std::string_view fetch_record_view(int channel, long n);
// Puts `bytes` into the record buffer, blank-filled or cut on the right to
// the record length, and writes it as record n, which becomes the current
// one. n below 1: 63; not a record file: 54. A store past the end lengthens
// the file; one the disk cannot take closes the channel and throws 61, and of
// a store that ended the file no part is left behind (no torn last record).
void store_record_bytes(int channel, long n, std::string_view bytes);

// A text looked for in one field of a record (see find_record).
struct FieldMatch {
  FieldPlace field;
  std::string_view text;
};

// The number of the first record from `first` to `last` in which one of
// `any_of` holds: its field is exactly its text, the same bytes (a text of
// another length than its field holds in no record). The records are fetched
// in order as fetch_record fetches them, bytes past the end of the file
// reading as 0x00, but compared in place in the read-ahead, so a scan of the
// whole file costs about what reading it does. Afterwards the record found,
// or `last` when none is, is the current record and in the record buffer.
// Returns 0 when no record holds a match; with `last` below `first` nothing
// is checked or read. `first` below 1: 63; not a record file: 54; a field
// starting before the record or of negative width: 5, ending after it: 50.
// A read that fails throws its error; the current record is then the last
// one compared.
long find_record(int channel, long first, long last, std::initializer_list<FieldMatch> any_of);

// Byte files: `count` bytes from the current position (0x00 past the end);
// writes lengthen the file as needed (disk full: the channel is closed, 61).
std::string read_bytes(int channel, long count);
void write_bytes(int channel, std::string_view bytes);

// Text input. A line ends at CR, CR LF or a lone LF (sysops on Linux write
// these files with LF endings); NUL bytes are dropped; Ctrl-Z is the end of
// the file. Nothing left to read: 62.
std::string read_line(int channel);
// Skips blanks, reads up to a comma, blank or line end, then takes blanks and
// one comma or line end. Rounded half to even; outside 16 bits: 6; no number: 0.
int read_number_item(int channel);
bool at_end_of_file(int channel);

// Text output: the text and CR LF, collected and written in blocks.
void write_line(int channel, std::string_view text);

// Drops the record read-ahead, so the next fetch reads the disk.
void forget_read_ahead(int channel);
// Flushes the file's data to the disk (fsync). Failure: the error of the cause.
void sync_file(int channel);

// Cuts the record file on `channel` back to `length` bytes (an append taken
// back). Not a record file: 54; otherwise the error of the cause.
void cut_file(int channel, long length);

// Keeps the exclusive hold of a channel opened with no sharing clause past
// its close (see ExclusiveHold). A hold that cannot be kept gives the error of
// the cause (67 when the process has no descriptor left).
ExclusiveHold keep_exclusive_hold(int channel);

// Held while an append computes its place from the file's length and writes
// there, so two programs never write the same record. Taken on a descriptor of
// its own, it outlives closes and reopens of the file's channel. A wait that
// runs out gives 70.
class AppendLock {
 public:
  explicit AppendLock(int channel);
  // The same lock on the file `path` names (DOS-style), which need not be
  // open on a channel. A file that cannot be opened gives the error of the
  // cause (a missing one 53; a drive with no directory 76).
  explicit AppendLock(std::string_view path);
  ~AppendLock();
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;

 private:
  void take();  // locks the descriptor opened for the lock
  int fd_ = -1;
};

// Held around the read, change and write of one record: the process lock a
// board under a DOS emulator also takes on the record's bytes. Forgets the
// read-ahead, so the record is read afresh under the lock. A wait that runs
// out gives 70.
class RecordLock {
 public:
  RecordLock(int channel, long n);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

 private:
  int fd_;
  long start_, length_;
};

}  // namespace tndm
