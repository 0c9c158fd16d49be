/*
 * Measures the pieces first, then copies them in order, so the text is not reallocated while
 * growing.
 */
#include "common/concat.hpp"

namespace vesk {

std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string out;
  out.reserve(size);
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

}  // namespace vesk
