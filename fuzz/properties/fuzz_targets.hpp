// The fuzz targets by name: the one table through which the fuzzers' entries and the replay test
// reach the same property checks.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "violation.hpp"

namespace vesk::fuzz {

struct FuzzTarget {
  // Also the name of the target's directories under fuzz/corpus and fuzz/regressions.
  std::string_view name;
  PropertyCheck check;
};

std::span<const FuzzTarget> fuzz_targets();

// The target called `name`; absent for an unknown name.
std::optional<FuzzTarget> find_fuzz_target(std::string_view name);

}  // namespace vesk::fuzz
