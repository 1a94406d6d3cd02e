// The files the manager reads, for its unit and end-to-end tests.
#pragma once

#include <initializer_list>
#include <string>

#include "support/recorder_board.h"

namespace tndm::testing {

// A tndM.CFG whose line 12 names `alias_file`; the other lines are short
// words, line 23 is 0. Only the first `lines` lines are written.
inline std::string manager_configuration(const std::string& alias_file, size_t lines = 23) {
  std::string text;
  for (size_t i = 1; i <= lines && i <= 23; ++i) {
    std::string item = i == 12 ? alias_file : i == 23 ? "0" : "ITEM" + std::to_string(i);
    text += item + "\r\n";
  }
  return text;
}

// Three head records and the pairs given, as the file holds them.
inline std::string alias_with(std::initializer_list<std::string> pairs) {
  std::string bytes = alias_head_records();
  for (const std::string& pair : pairs) bytes += pair;
  return bytes;
}

}  // namespace tndm::testing
