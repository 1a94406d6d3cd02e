/*
 * Copies a FileTree onto disk under a directory, and reads one back from every regular file below
 * a directory.
 */
#include "file_tree.h"

#include <filesystem>

#include "test_files.h"

namespace tndm::testing {

void write_tree(const std::string& directory, const FileTree& files) {
  for (const auto& [name, bytes] : files) {
    std::filesystem::path path = std::filesystem::path(directory) / name;
    // This creates the subdirectories a name such as "SUB/A.DAT" needs.
    std::filesystem::create_directories(path.parent_path());
    write_file(path.string(), bytes);
  }
}

FileTree read_tree(const std::string& directory) {
  FileTree files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    // Keys are paths relative to the directory, so trees read from different scratch directories
    // compare equal.
    files[std::filesystem::relative(entry.path(), directory).string()] = read_file(entry.path().string());
  }
  return files;
}

}  // namespace tndm::testing
