// For `tndm --check`: a board file on a network file system. Nodes on other
// machines then see each other's changes only when the mounts keep no caches
// of sizes, names and data, and the door cannot see how a mount was made, so
// it warns and names the settings the README requires.
#pragma once

#include <string>

#include "door/check/check_report.h"

namespace tndm {

// Warns on `line` when `resolved_path`, or the folder it would be created in,
// lies on a network file system.
void warn_of_network_file_system(CheckReport& report, int line, const std::string& resolved_path);

}  // namespace tndm
