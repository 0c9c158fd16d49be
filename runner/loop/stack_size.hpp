// The stack size of case threads.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "runner/environment.hpp"

namespace vesk::runner {

inline constexpr std::size_t kDefaultCaseStackSize = 2 * 1024 * 1024;

// The byte count of the stack-size variable's value: plain decimal digits; anything else
// (absent, empty, a sign, a word, a number beyond the address space) gives 2 MiB.
std::size_t stack_size_from_variable(std::optional<std::string_view> value);

// Reads VESK_TEST_MIN_STACK; the runner calls it once per process.
std::size_t stack_size_from_environment(const Environment& environment);

}  // namespace vesk::runner
