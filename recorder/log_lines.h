// The recorder's texts: its one CALLERS log line per run and the error text
// its handler shows and logs. The log record itself (blank-filled to 62
// characters, CR LF) is built by common/board/callers_log.h.
#pragma once

#include <string>
#include <string_view>

namespace tndm {

// The last USERS record was last on before yesterday, or it or the caller
// already has a pair: the caller did not register.
inline constexpr std::string_view kRefusedText = "      User Refused to Register";

// The first board's PCBOARD.SYS ends before the caller's name does, so no
// pair could be built without shifting its fields.
inline constexpr std::string_view kNameUnreadableText = "      No pair added: caller's name not readable";

// "   ", the first-board name, "/ ", the second-board name, " added ": 62
// bytes with names of 25.
std::string pair_added_text(std::string_view first_board_name, std::string_view newest_user_name);

// "Error number", the number, "located at line", the line, each number with
// its sign place and nothing else between: "Error number 63located at line 30".
std::string recorder_error_text(int number, long line);

}  // namespace tndm
