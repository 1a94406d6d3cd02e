/*
 * A fixed table of the 23 items' meanings and the programs that use them, indexed from 1 by
 * item_info for the report's item lines.
 */
#include "door/check/config_items.h"

#include <array>

namespace tndm {
namespace {

// The manager uses only the alias file; "all" is the alias file's line.
constexpr std::array<ItemInfo, kConfigurationItems> kItems{{
    {"first PCBOARD.SYS", "door, recorder"},
    {"reserved", "none"},
    {"second PCBOARD.SYS", "door"},
    {"second USERS file", "door, recorder"},
    {"second PWRD file", "door"},
    {"CALLERS log", "door, recorder"},
    {"not-found flag file", "door"},
    {"not-found display", "door"},
    {"new-user flag file", "door"},
    {"new-user display", "door"},
    {"launch command", "door"},
    {"alias file", "all"},
    {"lock policy", "door, recorder"},
    {"locked display", "door"},
    {"allow policy", "door, recorder"},
    {"not-allowed display", "door"},
    {"first-call flag file", "door"},
    {"reserved", "none"},
    {"reserved", "none"},
    {"log mode", "door"},
    {"port setting", "door"},
    {"second board name", "door"},
    {"reserved number", "none"},
}};

}  // namespace

// at() throws std::out_of_range for any number outside 1 to 23.
const ItemInfo& item_info(int number) { return kItems.at(number - 1); }

}  // namespace tndm
