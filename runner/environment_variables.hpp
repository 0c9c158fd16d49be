// The names of the environment variables through which the runner is configured.
#pragma once

#include <string_view>

namespace vesk::runner::variables {

// Present, with any value, it lets `-Z unstable-options` through.
inline constexpr std::string_view kUnstable = "VESK_TEST_UNSTABLE";
inline constexpr std::string_view kNoCapture = "VESK_TEST_NOCAPTURE";
inline constexpr std::string_view kShuffle = "VESK_TEST_SHUFFLE";
inline constexpr std::string_view kShuffleSeed = "VESK_TEST_SHUFFLE_SEED";
inline constexpr std::string_view kTimeUnit = "VESK_TEST_TIME_UNIT";
inline constexpr std::string_view kTimeIntegration = "VESK_TEST_TIME_INTEGRATION";
inline constexpr std::string_view kTimeDoc = "VESK_TEST_TIME_DOC";
// Read by the run loop, not while the options are parsed.
inline constexpr std::string_view kThreads = "VESK_TEST_THREADS";
inline constexpr std::string_view kMinStack = "VESK_TEST_MIN_STACK";

}  // namespace vesk::runner::variables
