// How a fuzz input becomes a list of words: pieces between NUL bytes.
#pragma once

#include <string_view>
#include <vector>

namespace vesk::fuzz {

// The pieces of `input` between NUL bytes, empty pieces included; no pieces at all for an empty
// input. The pieces are views into `input`.
std::vector<std::string_view> split_at_nul(std::string_view input);

}  // namespace vesk::fuzz
