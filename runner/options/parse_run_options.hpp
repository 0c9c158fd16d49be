// The runner's front end: its command line and environment into a run configuration, or the
// reason there is none.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "runner/internal_failure.hpp"
#include "runner/run_options.hpp"
#include "runner/runner_environment.hpp"

namespace vesk::runner {

// `-h`/`--help`: print `text` to standard output and exit with status 0.
struct HelpRequested {
  std::string text;
};

// A bad command line: "error: " + `message` + line break on standard error, status 101.
struct OptionsError {
  std::string message;
};

// A configuration to list or run with.
struct ConfiguredRun {
  RunOptions options;
  // `--logfile` was given: write messages::logfile_deprecated_warning() to standard error,
  // without a line break, before the listing or the run begins.
  bool warn_logfile_deprecated = false;
};

// InternalFailure (a bad environment variable): write format_internal_failure(failure) to
// standard error, status 101.
using ParseRunOptionsResult =
    std::variant<HelpRequested, OptionsError, InternalFailure, ConfiguredRun>;

// `argv` is the whole argument vector; item 0 names the program in the usage line only.
ParseRunOptionsResult parse_run_options(std::span<const std::string> argv,
                                        const SettingVariables& settings);

}  // namespace vesk::runner
