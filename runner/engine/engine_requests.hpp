// Everything a test engine asks of one invocation of the runner, taken from its variables at
// once so that a bad value is refused before anything reaches standard output. Without the
// engine's variables the requests are empty and the runner behaves as it does from a shell.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runner/engine/engine_files.hpp"
#include "runner/engine/shard.hpp"
#include "runner/runner_environment.hpp"

namespace vesk::runner {

struct EngineRequests {
  std::optional<Shard> shard;                      // runs only; listings are never sharded
  std::optional<std::string> shard_status_file;    // runs only
  std::optional<std::string> xml_output_file;      // runs only
  std::optional<std::string> premature_exit_file;  // listings and runs
};

// The requests for a listing (`list_mode`) or a run, or the error for a bad shard variable. A path
// variable set to the empty text counts as unset; any other value is used as it is, UTF-8 or not.
std::variant<EngineRequests, EngineError> read_engine_requests(const EngineVariables& engine,
                                                               bool list_mode);

// Creates the premature-exit marker and touches the shard status file, as far as they are
// requested; the marker (absent when not requested) lives until the runner ends normally. A file
// that cannot be written, or a junit file that names a directory, gives the message of an error
// line that names its variable and path; two of the requested files and the log file of
// `logfile` that are one regular file (through a link or a hard link as well) give the message
// of an error line that names both, before anything is written. A marker that names the file
// one of `streams` writes to is refused as a device or a link there is (EEXIST).
std::variant<std::unique_ptr<PresenceMarker>, EngineError> start_engine_files(
    const EngineRequests& requests, const std::optional<std::string>& logfile,
    StandardDescriptors streams);

}  // namespace vesk::runner
