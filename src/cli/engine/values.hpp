// Conversions of single words: words as messages show them, and the names derived from an
// argument's identifier. Numbers are read by common/decimal_number.hpp.
#pragma once

#include <string>
#include <string_view>

namespace vesk::cli::engine {

// Whether the word is read as an option or a flag: it begins with "-" and is not "-" alone.
bool is_dash_word(std::string_view word);

// Whether `name` (what follows "--") is the long name of the argument `id`: the identifier with
// every "_" written as "-".
bool is_long_name_of(std::string_view id, std::string_view name);

std::string long_name(std::string_view id);

std::string value_name(std::string_view id);

}  // namespace vesk::cli::engine
