// The names of the variables through which a test engine talks to the runner. Bazel sets all of
// them for every test; any other engine may.
#pragma once

#include <string_view>

namespace vesk::runner::engine_variables {

// The number of shards and this process's shard, counted from 0.
inline constexpr std::string_view kTotalShards = "TEST_TOTAL_SHARDS";
inline constexpr std::string_view kShardIndex = "TEST_SHARD_INDEX";
// Touched by a runner that honours sharding, so that the engine knows it does.
inline constexpr std::string_view kShardStatusFile = "TEST_SHARD_STATUS_FILE";
// Where the junit document of the run goes as well, whatever the console format.
inline constexpr std::string_view kXmlOutputFile = "XML_OUTPUT_FILE";
// Exists while the runner runs; left behind only by a crash or a kill.
inline constexpr std::string_view kPrematureExitFile = "TEST_PREMATURE_EXIT_FILE";

}  // namespace vesk::runner::engine_variables
