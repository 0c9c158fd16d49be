// Which shuffle seed, if any, a run uses.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "runner/run_options.hpp"

namespace vesk::runner {

// `shuffle_seed` when given; otherwise, when shuffling, the nanoseconds from the Unix epoch to
// `now` modulo 2^64; otherwise none.
std::optional<std::uint64_t> seed_in_effect(const RunOptions& options,
                                            std::chrono::system_clock::time_point now);

}  // namespace vesk::runner
