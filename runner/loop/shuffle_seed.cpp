#include "runner/loop/shuffle_seed.hpp"

namespace vesk::runner {

std::optional<std::uint64_t> seed_in_effect(const RunOptions& options,
                                            std::chrono::system_clock::time_point now) {
  if (options.shuffle_seed) {
    return options.shuffle_seed;
  }
  if (!options.shuffle) {
    return std::nullopt;
  }
  const auto since_epoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // The conversion to unsigned is the reduction modulo 2^64, also for a clock before the epoch.
  return static_cast<std::uint64_t>(since_epoch);
}

}  // namespace vesk::runner
