// The names of the environment variables that the runner reads: those through which it is
// configured, those through which a test engine talks to it, and the terminal's.
#pragma once

#include <string_view>

namespace vesk::runner::variables {

// Present, with any value, it lets `-Z unstable-options` through.
inline constexpr std::string_view kUnstable = "VESK_TEST_UNSTABLE";
inline constexpr std::string_view kNoCapture = "VESK_TEST_NOCAPTURE";
inline constexpr std::string_view kIsolate = "VESK_TEST_ISOLATE";
inline constexpr std::string_view kShuffle = "VESK_TEST_SHUFFLE";
inline constexpr std::string_view kShuffleSeed = "VESK_TEST_SHUFFLE_SEED";
inline constexpr std::string_view kTimeUnit = "VESK_TEST_TIME_UNIT";
inline constexpr std::string_view kTimeIntegration = "VESK_TEST_TIME_INTEGRATION";
inline constexpr std::string_view kTimeDoc = "VESK_TEST_TIME_DOC";
// Read by the run loop, not while the options are parsed.
inline constexpr std::string_view kThreads = "VESK_TEST_THREADS";
inline constexpr std::string_view kMinStack = "VESK_TEST_MIN_STACK";

// Private to the runner: set by a run in isolation for each child process it starts, and taken
// out of the child's environment before its case runs.
inline constexpr std::string_view kIsolatedCase = "VESK_TEST_ISOLATED_CASE";

// The terminal: its name, where its compiled description may be, and the user's wish for no
// colour (set and not empty, it turns colour off where --color leaves the choice to the runner).
inline constexpr std::string_view kTerm = "TERM";
inline constexpr std::string_view kMsysCon = "MSYSCON";
inline constexpr std::string_view kTerminfo = "TERMINFO";
inline constexpr std::string_view kTerminfoDirs = "TERMINFO_DIRS";
inline constexpr std::string_view kHome = "HOME";
inline constexpr std::string_view kNoColor = "NO_COLOR";

// Set by a test engine (Bazel sets all of them for every test; any other engine may), and read
// when a run starts. The number of shards and this process's shard, counted from 0:
inline constexpr std::string_view kTotalShards = "TEST_TOTAL_SHARDS";
inline constexpr std::string_view kShardIndex = "TEST_SHARD_INDEX";
// Touched by a runner that honours sharding, so that the engine knows it does.
inline constexpr std::string_view kShardStatusFile = "TEST_SHARD_STATUS_FILE";
// Where the junit document of the run goes as well, whatever the console format.
inline constexpr std::string_view kXmlOutputFile = "XML_OUTPUT_FILE";
// Exists while the runner runs; left behind only by a crash or a kill.
inline constexpr std::string_view kPrematureExitFile = "TEST_PREMATURE_EXIT_FILE";

}  // namespace vesk::runner::variables
