// The hand-off to the second board: the first board's door information
// loaded at start, the launch options, the second board's door information
// built from it, and the final step that writes "tndm$.bat" and the second
// board's PCBOARD.SYS.
#pragma once

#include <string>
#include <string_view>

#include "common/board/door_info.h"
#include "door/run/run_state.h"

namespace tndm {

inline constexpr const char* kLaunchBatchName = "tndm$.bat";

// Loads first_pcboard_sys and takes the caller's name, record number, speeds,
// port digit and logon time from it. Failure: the load's error, or 5 when the
// file is too short to hold a record number (a missing file loads empty).
void load_first_door_info(RunState& state);

// The speed code of a port speed, matched on all five characters ("2400 "
// gives "3"); "" when no row matches.
std::string speed_code(std::string_view port_speed);
// " /C:", the speed code and, on an error-corrected line ("-1"), " /ERR".
std::string remote_launch_options(std::string_view port_speed, std::string_view error_corrected);
// A caller at the console: " /LOCALON", never with " /ERR".
inline constexpr const char* kLocalLaunchOptions = " /LOCALON";

// The first word of a name (all of it when it has no blank, "" when it starts
// with one), blank-filled or cut to 15 characters.
std::string given_name_of(std::string_view name);

// Puts the second board's identity into `info` in place: full_name,
// given_name, record_number, download_limit, conference "0" and, in an image
// longer than 144 bytes, conference_word 0; every other byte stays. Failure:
// 5 when the image is too short for a field (under 85 bytes).
void build_second_door_info(DoorInfo& info, std::string_view account_name, int16_t record_number,
                            int16_t download_limit);

// The caller's image for the second board: his second-board name, record and
// allowance on the known-user path. A new user has no second-board account
// yet, so he goes on under his first-board name with record 0 and allowance
// 0: the second board's PCBOARD.SYS must never keep an earlier caller's
// identity, which would hand the new caller that caller's account.
void build_second_door_info(RunState& state);

// Writes "tndm$.bat" (launch_command and launch_options, CR LF) in the current
// directory and stores the image on second_pcboard_sys. The driver then ends
// the run. Failure: the error of the write that failed.
void write_hand_off_files(RunState& state);

}  // namespace tndm
