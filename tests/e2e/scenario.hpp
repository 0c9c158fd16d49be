// One end-to-end scenario: an invocation of the built cli_parse and what it left behind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"

namespace vesk::e2e {

// The number of cases in the catalogue that the built cli_parse runs.
std::size_t catalogue_size();

// The number of its cases in shard `index` of `total`: those at positions index, index + total,
// and so on.
std::size_t shard_size(std::size_t total, std::size_t index);

// The program name that every scenario passes as item 0; the usage line of the help shows it.
inline constexpr const char* kProgramName = "cli_parse";

struct Scenario {
  std::string name = {};  // also names the golden file
  // Items after the program name; "{tmp}" stands for a fresh, empty directory of this run.
  std::vector<std::string> arguments = {};
  std::vector<std::string> environment = {};  // "NAME=value"; the child inherits nothing else
  StdoutSetup stdout_setup = StdoutSetup::Pipe;
  std::vector<std::string> kept_files = {};  // files in the fresh directory shown after the run
};

struct ScenarioRun {
  ProcessOutcome outcome;
  // Contents of each kept file, absent when the run did not create it.
  std::vector<std::pair<std::string, std::optional<std::string>>> files;
};

ScenarioRun run_scenario(const Scenario& scenario);

// The readable whole of a run as a golden file holds it, run times masked: a header naming the
// invocation and the status, then each output between marker lines, byte for byte. An output that
// does not end in a line break gets one added and says so in its marker line.
std::string describe_run(const Scenario& scenario, const ScenarioRun& run);

// The names of the "test NAME ... ok" lines of a pretty report, in the order of the report.
std::vector<std::string> passed_case_names(const std::string& pretty_report);

}  // namespace vesk::e2e
