// A program's command line as main receives it, for calling a program's main
// body (door_main, manager_main, recorder_main) from a test or a benchmark.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tndm::testing {

class MainArguments {
 public:
  // `words`: the program's name, then its arguments.
  explicit MainArguments(std::vector<std::string> words) : words_(std::move(words)) {
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
  }
  MainArguments(const MainArguments&) = delete;
  MainArguments& operator=(const MainArguments&) = delete;

  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

}  // namespace tndm::testing
