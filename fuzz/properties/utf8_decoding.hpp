// Strict UTF-8 decoding for the oracles: an independent reading, not the product's own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vesk::fuzz {

// The character that starts at `at`, advancing `at` past it; absent (and `at` unchanged) when the
// bytes there are not a well-formed character: truncated, overlong, a surrogate or above
// U+10FFFF.
std::optional<char32_t> decode_utf8_at(std::string_view text, std::size_t& at);

bool is_valid_utf8(std::string_view text);

}  // namespace vesk::fuzz
