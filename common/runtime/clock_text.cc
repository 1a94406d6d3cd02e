/*
 * Formats a LocalTime as MM-DD-YYYY and HH:MM:SS with centiseconds rounded. The argument-free
 * forms format current_clock().now().
 */
#include "common/runtime/clock_text.h"

#include <cstdio>

namespace tndm {

std::string date_text(const LocalTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.month, time.day, time.year);
  return text;
}

std::string time_text(const LocalTime& time) {
  int seconds = time.hour * 3600 + time.minute * 60 + time.second + (time.centisecond >= 50 ? 1 : 0);
  // 23:59:59 and 50 hundredths gives 86400 seconds, which wraps to 00:00:00.
  seconds %= 24 * 3600;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string date_text() { return date_text(current_clock().now()); }
std::string time_text() { return time_text(current_clock().now()); }

}  // namespace tndm
