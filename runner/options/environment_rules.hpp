// Values that the runner takes from environment variables and that can be bad.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runner/internal_failure.hpp"
#include "runner/run_options.hpp"

namespace vesk::runner {

// Each takes the variable's value, absent when it is unset.

// A flag variable is on when present with any value other than exactly "0".
bool flag_variable_set(const std::optional<std::string>& value);

// The warn and critical limits of one case kind from the variable `name`; `fallback` when it is
// absent.
std::variant<TimeLimits, InternalFailure> read_time_limits(const std::optional<std::string>& value,
                                                           std::string_view name,
                                                           TimeLimits fallback);

// The shuffle seed from its variable; absent when the variable is.
std::variant<std::optional<std::uint64_t>, InternalFailure> read_shuffle_seed_variable(
    const std::optional<std::string>& value);

// The worker count from its variable, for the run loop: absent when the variable is, a failure
// when it holds anything but a positive decimal integer.
std::variant<std::optional<std::size_t>, InternalFailure> parse_worker_count_variable(
    const std::optional<std::string>& value);

}  // namespace vesk::runner
