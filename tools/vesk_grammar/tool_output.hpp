// What one subcommand of vesk-grammar hands back to be written.
#pragma once

#include <string>

namespace vesk::grammar_tool {

struct Output {
  std::string text;
  int status = 0;
  std::string error = {};  // a line for standard error instead of any output
};

}  // namespace vesk::grammar_tool
