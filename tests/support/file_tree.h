// A board's files as one value: every regular file under a directory, by its
// path relative to that directory, with its bytes. Tests lay a fixture out
// from one and compare what a run left behind with another.
#pragma once

#include <map>
#include <string>

namespace tndm::testing {

using FileTree = std::map<std::string, std::string>;

// Writes every file of `files` under `directory`, making subdirectories.
void write_tree(const std::string& directory, const FileTree& files);

// Every regular file under `directory`, subdirectories included.
FileTree read_tree(const std::string& directory);

}  // namespace tndm::testing
