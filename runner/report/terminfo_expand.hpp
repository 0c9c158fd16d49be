// Expansion of a parameterised terminfo string (the little stack language of capabilities such as
// "setaf"): parameters, constants, arithmetic, comparisons, conditionals and variables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vesk::runner {

using TerminfoParam = std::variant<std::int32_t, std::string>;

// The bytes that `capability` stands for with `params` (missing parameters count as the number
// 0). Variables live only for this one expansion. Absent when the string is malformed: an
// unknown or unfinished operator, a stack underflow, or a text where a number belongs.
std::optional<std::string> expand_terminfo_string(std::string_view capability,
                                                  std::span<const TerminfoParam> params);

}  // namespace vesk::runner
