// A call deeper than any stack, for the cases that overflow theirs.
#pragma once

#include <limits>

namespace vesk::misbehaving {

// The bound only keeps the compiler from calling it endless.
inline int deeper(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == std::numeric_limits<int>::max()) return frame[0];
  return deeper(depth + 1) + frame[0];
}

}  // namespace vesk::misbehaving
