// Unsigned numbers as decimal text, as models, parses and reports write them.
#pragma once

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

namespace vesk::grammar_tool {

inline std::string decimal(std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  return {digits, end};
}

}  // namespace vesk::grammar_tool
