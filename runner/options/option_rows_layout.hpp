// Lays out the "Options:" rows of a help text from a table of options.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runner/options/option_spec.hpp"

namespace vesk::runner {

// The column at which every help text starts, and the width it is refilled to.
inline constexpr std::size_t kHelpColumn = 24;
inline constexpr std::size_t kHelpWidth = 54;

// Splits `line` into words at white space and packs them greedily, joined by single spaces, into
// lines of at most `width` characters; a longer word stands alone. No words, no lines.
std::vector<std::string> refill_words(std::string_view line, std::size_t width);

// One row per listed option, in table order, joined by line breaks; no line break at the end.
std::string format_option_rows(std::span<const OptionSpec> table);

}  // namespace vesk::runner
