#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/process_words.hpp"

namespace vesk::runner {
namespace {

// Pointers to the words, as a program builds argv.
std::vector<char*> vector_of(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  return pointers;
}

TEST(CommandWords, AVectorThatAProgramBuildsIsRunAsGiven) {
  std::vector<std::string> words = {"program", "p\xce\xb1rse_live", "--logfile",
                                    "\xce\xa9\xe6\x97\xa5.log", "\xff"};
  std::vector<char*> argv = vector_of(words);
  EXPECT_EQ(command_words(static_cast<int>(argv.size()), argv.data()), words);
}

// main's words with one changed, or one taken out, are the program's own words: the command line
// is not read again for them.
TEST(CommandWords, MainsWordsOnceChangedAreRunAsGiven) {
  std::vector<std::string> words(__argv, __argv + __argc);
  words.back() += "-changed";
  std::vector<char*> argv = vector_of(words);
  EXPECT_EQ(command_words(__argc, argv.data()), words);
  words.pop_back();
  argv = vector_of(words);
  EXPECT_EQ(command_words(__argc - 1, argv.data()), words);
}

}  // namespace
}  // namespace vesk::runner
