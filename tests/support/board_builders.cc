/*
 * Builds byte images of board files for tests. Records are fixed-width, space-padded fields and
 * low-byte-first 16-bit numbers laid at 1-based offsets over deterministic filler. Configuration
 * text is up to 23 CRLF lines, built from numbered items with overrides applied on top of a base
 * set.
 */
#include "board_builders.h"

namespace tndm::testing {

std::string padded(std::string_view text, size_t width) {
  // Truncates first and then pads with spaces, so the result is always exactly width bytes.
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string name25(std::string_view name) { return padded(name, 25); }

std::string int16_bytes(int16_t value) {
  // Low byte first: -2 becomes 0xFFFE and gives the bytes 0xFE, 0xFF.
  auto bits = static_cast<uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

void put(std::string& image, long position, std::string_view value) {
  // Positions are 1-based, and a value that would run past the end is dropped whole. In 128 bytes,
  // a 3-byte value fits at 126 but not at 127.
  if (position >= 1 && position - 1 + value.size() <= image.size()) image.replace(position - 1, value.size(), value);
}

std::string pattern_bytes(size_t length, int seed) {
  std::string bytes;
  // Bytes stay within 0x21 to 0x7A, and the seed shifts the pattern so buffers built with
  // different seeds differ.
  for (size_t i = 0; i < length; ++i) bytes += static_cast<char>(0x21 + (i * 7 + seed) % 90);
  return bytes;
}

ConfigurationItems door_items() {
  return {
      {1, "PCB1\\PCBOARD.SYS"}, {2, ""},          {3, "PCB2\\PCBOARD.SYS"}, {4, "PCB2\\USERS"},
      {5, "PCB2\\PWRD"},        {6, "PCB1\\CALLERS"}, {7, "NOTFOUND.FLG"}, {8, ""},
      {9, "NEWUSER.FLG"},       {10, ""},         {11, "CALL PCB2.BAT"},    {12, "TNDM.NAM"},
      {13, "Y"},                {14, ""},         {15, "Y"},                {16, ""},
      {17, "FIRSTCAL.FLG"},     {18, "N"},        {19, "N"},                {20, "N"},
      {21, "COM2"},             {22, "The Second Board"}, {23, "0"},
  };
}

namespace {

ConfigurationItems overlaid(ConfigurationItems items, const ConfigurationItems& overrides) {
  // Each override replaces the item of that number or adds it if absent.
  for (const auto& [item, line] : overrides) items.insert_or_assign(item, line);
  return items;
}

}  // namespace

ConfigurationItems word_items() {
  ConfigurationItems items;
  for (int item = 1; item <= 22; ++item) items.emplace(item, "ITEM" + std::to_string(item));
  items.emplace(23, "0");
  return items;
}

ConfigurationItems recorder_items() {
  return overlaid(word_items(),
                  {{1, "PCBOARD.SYS"}, {4, "USERS"}, {6, "CALLERS"}, {12, "ALIAS.DAT"}, {13, "N"}, {15, "Y"}});
}

std::string configuration_lines(const ConfigurationItems& items, size_t lines) {
  std::string text;
  // Never more than 23 lines, and an item missing from the map gives an empty line.
  for (int item = 1; item <= static_cast<int>(lines) && item <= 23; ++item) {
    auto line = items.find(item);
    text += (line == items.end() ? "" : line->second) + "\r\n";
  }
  return text;
}

std::string configuration_text(const ConfigurationItems& overrides) {
  return configuration_lines(overlaid(door_items(), overrides));
}

std::string manager_configuration(const std::string& alias_file, size_t lines) {
  return configuration_lines(overlaid(word_items(), {{12, alias_file}}), lines);
}

std::string alias_record(std::string_view first, std::string_view second, char lock, char allow) {
  // Two 25-byte names and two flag bytes make a 52-byte record, the same size as a head record.
  return name25(first) + name25(second) + lock + allow;
}

std::string alias_head_record() { return std::string(50, 'X') + "NY"; }

std::string alias_head_records() { return alias_head_record() + alias_head_record() + alias_head_record(); }

std::string alias_file(const std::vector<std::string>& pairs) {
  std::string file = alias_head_records();
  for (const std::string& pair : pairs) file += pair;
  return file;
}

std::string pcboard_sys(const Caller& caller, std::string image) {
  put(image, 10, padded(caller.error_corrected, 2));
  put(image, 14, padded(caller.port_speed, 5));
  put(image, 19, padded(caller.connect_speed, 5));
  put(image, 24, int16_bytes(caller.record_number));
  put(image, 57, caller.logon_time);
  put(image, 85, name25(caller.name));
  put(image, 126, caller.com_port);
  return image;
}

// Fields that would reach past caller.length are skipped by put.
std::string pcboard_sys(const Caller& caller) { return pcboard_sys(caller, pattern_bytes(caller.length, 1)); }

std::string door_info_for(std::string_view name) {
  std::string image(128, ' ');
  put(image, 85, name25(name));
  return image;
}

std::string user_record(const User& user, std::string filler) {
  put(filler, 1, name25(user.name));
  put(filler, 88, user.last_date_on);
  put(filler, 94, user.last_time_on);
  put(filler, 108, std::string(1, static_cast<char>(user.level)));
  put(filler, 116, user.bytes_down_today);
  put(filler, 184, int16_bytes(user.minutes_today));
  put(filler, 186, user.expiry_date);
  put(filler, 192, std::string(1, static_cast<char>(user.expired_level)));
  return filler;
}

std::string users_file(const std::vector<User>& users) {
  std::string file;
  // Seed i + 2 keeps each record's filler distinct from the others and from the seed 1 that
  // pcboard_sys uses.
  for (size_t i = 0; i < users.size(); ++i) file += user_record(users[i], pattern_bytes(400, static_cast<int>(i) + 2));
  return file;
}

std::string user_record(std::string_view name, std::string_view last_date_on) {
  std::string record = name25(name);
  // The filler starts at index 25 with '5' and cycles through the digits up to 400 bytes.
  for (size_t i = record.size(); i < 400; ++i) record += static_cast<char>('0' + i % 10);
  put(record, 88, last_date_on);
  return record;
}

std::string pwrd_file() { return "SYSOP,110,120,9999\r\nNEW,10,30,100\r\nREGULAR,20,60,500\r\n"; }

std::string log_lines(const std::vector<std::string>& texts) {
  std::string records;
  // Each line is 62 padded bytes plus CRLF, 64 bytes in all.
  for (const std::string& text : texts) records += padded(text, 62) + "\r\n";
  return records;
}

}  // namespace tndm::testing
