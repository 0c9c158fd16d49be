// Every environment variable the runner reads, taken from the process's environment once when it
// starts and handed as a value to the parts that decide on them. Nothing else in the runner looks
// a variable up; a value stays the text it was, checked where it is used, because whether a bad
// value matters depends on the command line (a bad seed is an error only when shuffling).
#pragma once

#include <optional>
#include <string>

#include "runner/environment.hpp"

namespace vesk::runner {

// The runner's own settings, each as text: a value that is not valid UTF-8 counts as unset.
struct SettingVariables {
  bool unstable = false;  // present, with any value: lets `-Z unstable-options` through
  std::optional<std::string> no_capture;
  std::optional<std::string> isolate;
  std::optional<std::string> shuffle;
  std::optional<std::string> shuffle_seed;
  std::optional<std::string> time_unit;
  std::optional<std::string> time_integration;
  std::optional<std::string> time_doc;
  std::optional<std::string> threads;
  std::optional<std::string> min_stack;
  bool operator==(const SettingVariables&) const = default;
};

// What a test engine asks of the run, each as the bytes it was: paths are bytes, and a bad
// number is refused with the value shown.
struct EngineVariables {
  std::optional<std::string> total_shards;
  std::optional<std::string> shard_index;
  std::optional<std::string> shard_status_file;
  std::optional<std::string> xml_output_file;
  std::optional<std::string> premature_exit_file;
  bool operator==(const EngineVariables&) const = default;
};

// The terminal and where its description lives, each as text like the settings.
struct TerminalVariables {
  std::optional<std::string> term;
  std::optional<std::string> msyscon;
  std::optional<std::string> terminfo;
  std::optional<std::string> terminfo_dirs;
  std::optional<std::string> home;
  bool no_color = false;  // NO_COLOR set to a value that is not empty, whatever its bytes
  bool operator==(const TerminalVariables&) const = default;
};

struct RunnerEnvironment {
  // Set only in a child process that a run in isolation started for one case: which case, and
  // where its outcome goes (see isolated_child.hpp).
  std::optional<std::string> isolated_case;
  SettingVariables settings;
  EngineVariables engine;
  TerminalVariables terminal;
  bool operator==(const RunnerEnvironment&) const = default;
};

// Reads every variable above from `environment`, and nothing else.
RunnerEnvironment read_runner_environment(const Environment& environment);

// The same, from the running process's environment, of which only those variables are taken.
RunnerEnvironment read_process_environment();

}  // namespace vesk::runner
