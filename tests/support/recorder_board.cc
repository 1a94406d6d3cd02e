#include "recorder_board.h"

namespace tndm::testing {

std::string name25(const std::string& name) {
  std::string padded = name;
  padded.resize(25, ' ');
  return padded;
}

std::string alias_record(const std::string& first, const std::string& second, char lock, char allow) {
  return name25(first) + name25(second) + lock + allow;
}

std::string alias_head_records() {
  std::string head = std::string(50, 'X') + "NY";
  return head + head + head;
}

std::string user_record(const std::string& name) {
  std::string record = name25(name);
  for (size_t i = record.size(); i < 400; ++i) record += static_cast<char>('0' + i % 10);
  return record;
}

std::string door_info_for(const std::string& name) {
  std::string image(128, ' ');
  image.replace(84, 25, name25(name));
  return image;
}

std::string recorder_log(const std::string& text) {
  std::string line = text;
  line.resize(62, ' ');
  return line + "\r\n";
}

RecorderBoard::RecorderBoard() : items(24) {
  for (size_t i = 1; i <= 22; ++i) items[i] = "ITEM" + std::to_string(i);
  items[1] = "PCBOARD.SYS";
  items[4] = "USERS";
  items[6] = "CALLERS";
  items[12] = "ALIAS.DAT";
  items[13] = "N";
  items[15] = "Y";
  items[23] = "0";
}

void RecorderBoard::write_configuration(size_t lines) {
  std::string text;
  for (size_t i = 1; i <= lines && i <= 23; ++i) text += items[i] + "\r\n";
  write("tndM.CFG", text);
}

ProgramRun RecorderBoard::run(const ProgramLimits& limits) const {
  return run_program(built_program("tndmlink"), {}, dir_.path(), {}, limits);
}

}  // namespace tndm::testing
