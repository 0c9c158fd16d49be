/*
 * Cuts a buffer at its NUL bytes into views.
 */
#include "fuzz_input.hpp"

namespace vesk::fuzz {

std::vector<std::string_view> split_at_nul(std::string_view input) {
  std::vector<std::string_view> pieces;
  if (input.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t nul = input.find('\0', start);
    if (nul == std::string_view::npos) {
      // The tail counts even when empty: "a" followed by NUL gives "a" and "".
      pieces.push_back(input.substr(start));
      return pieces;
    }
    pieces.push_back(input.substr(start, nul - start));
    start = nul + 1;
  }
}

}  // namespace vesk::fuzz
