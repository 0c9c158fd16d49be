// The conversion of matched values into `vesk`'s records.
#pragma once

#include <optional>

#include "cli/engine/matcher.hpp"
#include "vesk/grammar/records.hpp"

namespace vesk::cli {

// Fills `out` with the variant at the chosen subcommand's position among its command's
// subcommands, or returns the failure. `chosen` is absent when no subcommand was chosen. The
// failure messages are the fixed texts alone; the caller completes them.
std::optional<ParseFailure> convert_commands(std::optional<engine::MatchedLevel> chosen,
                                             Commands& out);
std::optional<ParseFailure> convert_live_commands(std::optional<engine::MatchedLevel> chosen,
                                                  LiveCommands& out);

}  // namespace vesk::cli
