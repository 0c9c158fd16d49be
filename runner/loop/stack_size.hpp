// The stack size of case threads.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vesk::runner {

inline constexpr std::size_t kDefaultCaseStackSize = 2 * 1024 * 1024;

// The byte count of the stack-size variable's value (VESK_TEST_MIN_STACK): plain decimal
// digits; anything else (absent, empty, a sign, a word, a number beyond the address space)
// gives 2 MiB.
std::size_t stack_size_from_variable(std::optional<std::string_view> value);

}  // namespace vesk::runner
