// The seeded order of a run's cases: the same seed and the same selection always give the same
// order, on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runner/options/select_cases.hpp"

namespace vesk::runner {

// SipHash-1-3 (keys zero) over the selection: its size as 8 little-endian bytes, then per case
// eight zero bytes, the name's bytes and one 0xFF byte. It makes the order depend on the
// selection as well as on the seed.
std::uint64_t shuffle_extra_value(std::span<const SelectedCase> selection);

// Positions into `selection`, in the order in which the cases are to be started.
std::vector<std::size_t> shuffled_order(std::span<const SelectedCase> selection,
                                        std::uint64_t seed);

}  // namespace vesk::runner
