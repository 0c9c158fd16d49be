/*
 * Rebuilds the argv-style pointer array over words_; changing the words afterwards can leave its
 * pointers dangling.
 */
#include "process/tool_process.hpp"

namespace vesk::tool_process {

void ProcessWords::point_at_words() {
  pointers_.clear();
  pointers_.reserve(words_.size() + 1);
  for (std::string& word : words_) pointers_.push_back(word.data());
  pointers_.push_back(nullptr);
}

}  // namespace vesk::tool_process
