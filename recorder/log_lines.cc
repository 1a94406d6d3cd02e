/*
 * Builds the recorder's two log texts by joining fixed pieces with the two names or the two
 * numbers through join_texts.
 */
#include "recorder/log_lines.h"

#include "common/runtime/text.h"

namespace tndm {

std::string pair_added_text(std::string_view first_board_name, std::string_view newest_user_name) {
  return join_texts({"   ", first_board_name, "/ ", newest_user_name, " added "});
}

std::string recorder_error_text(int number, long line) {
  return join_texts({"Error number", number_text(number), "located at line", number_text(line)});
}

}  // namespace tndm
