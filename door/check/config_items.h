// The 23 configuration items as the sysop knows them: what each one means and
// which of the three programs use it.
#pragma once

namespace tndm {

inline constexpr int kConfigurationItems = 23;

struct ItemInfo {
  const char* meaning;  // "second USERS file"
  const char* used_by;  // "door, recorder", "all", "none"
};

// Item `number`, 1 to 23.
const ItemInfo& item_info(int number);

}  // namespace tndm
