/*
 * Copies the first `argc` words into owned strings, bytes unchanged.
 */
#include "runner/process_words.hpp"

namespace vesk::runner {

std::vector<std::string> command_words(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace vesk::runner
