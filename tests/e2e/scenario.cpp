// Runs scenarios against the executable that the build names in VESK_CLI_PARSE_PATH.
#include "scenario.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "cli_parse/catalogue.hpp"
#include "golden_file.hpp"
#include "scratch_directory.hpp"

namespace vesk::e2e {
namespace {

// Turns a scenario into a child process run and the run into text fit for comparison. run_scenario
// fills in the arguments, starts the executable and loads the files to keep; describe_run then
// lays out command, environment, status, streams and files in a fixed order and masks the run
// times. The remaining functions give the case counts and names that tests expect of a report.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  // The searched text must not be empty, or the search would succeed at every position without
  // end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Continues after the inserted text, so a replacement that contains the searched text is not
    // expanded again.
    at += to.size();
  }
  return text;
}

// A file that cannot be opened gives nullopt, which keeps it distinct from an empty one in the
// description.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty item becomes '' so that it stays visible in the command line.
std::string quoted(const std::string& item) {
  if (!item.empty() && item.find_first_of(" '\"\\$") == std::string::npos) return item;
  return "'" + item + "'";
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += " " + quoted(item);
  return text;
}

const char* stdout_name(StdoutSetup setup) {
  switch (setup) {
    case StdoutSetup::Pipe:
      return "captured pipe";
    case StdoutSetup::DevFull:
      return "/dev/full";
    case StdoutSetup::Closed:
      return "closed";
    case StdoutSetup::ReaderGone:
      return "pipe whose reader is gone";
    case StdoutSetup::FullNonBlockingPipe:
      return "full non-blocking pipe, read late";
    case StdoutSetup::AppendToFile:
      return "appended to a file";
  }
  return "?";
}

// The timeout is tested first, so a child killed for hanging is not described by its signal.
std::string status_line(const ProcessOutcome& outcome) {
  if (outcome.timed_out) return "status: killed after hanging";
  if (outcome.exited) return "status: exited with " + std::to_string(outcome.exit_status);
  return "status: killed by signal " + std::to_string(outcome.signal);
}

// The title records a missing final line break, because the one added for layout would otherwise
// hide the difference between "ok" and "ok\n".
std::string section(const std::string& title, const std::string& bytes) {
  if (bytes.empty()) return "--- " + title + " (empty) ---\n";
  if (bytes.back() != '\n') return "--- " + title + " (no line break at end) ---\n" + bytes + "\n";
  return "--- " + title + " ---\n" + bytes;
}

}  // namespace

std::size_t catalogue_size() {
  return conformance::cli_parse_catalogue().size();
}

// Counts the positions that leave remainder index when divided by total, which must be above
// index. With 10 cases and 3 shards: 12/3 = 4, 11/3 = 3 and 10/3 = 3, together 10.
std::size_t shard_size(std::size_t total, std::size_t index) {
  return (catalogue_size() + total - 1 - index) / total;
}

ScenarioRun run_scenario(const Scenario& scenario) {
  const ScratchDirectory scratch;
  SpawnRequest request;
  request.program = VESK_CLI_PARSE_PATH;
  request.arguments.push_back(kProgramName);
  for (const std::string& item : scenario.arguments) {
    request.arguments.push_back(replace_all(item, "{tmp}", scratch.path().string()));
  }
  request.environment = scenario.environment;
  request.stdout_setup = scenario.stdout_setup;

  ScenarioRun run;
  run.outcome = run_process(request);
  // Read while the scratch directory still exists; it is a local of this function, so only the
  // contents outlive the call.
  for (const std::string& name : scenario.kept_files) {
    run.files.emplace_back(name, read_file(scratch.path() / name));
  }
  return run;
}

std::string describe_run(const Scenario& scenario, const ScenarioRun& run) {
  std::string text = "scenario: " + scenario.name + "\n";
  text += "command: " + std::string(kProgramName) + joined(scenario.arguments) + "\n";
  text +=
      "environment:" + (scenario.environment.empty() ? " (none)" : joined(scenario.environment));
  text += "\nstandard output: " + std::string(stdout_name(scenario.stdout_setup)) + "\n";
  text += status_line(run.outcome) + "\n";
  if (scenario.stdout_setup == StdoutSetup::Pipe) text += section("stdout", run.outcome.out);
  text += section("stderr", run.outcome.err);
  for (const auto& [name, contents] : run.files) {
    text += contents ? section("file " + name, *contents) : "--- file " + name + " (missing) ---\n";
  }
  text += "--- end ---\n";
  // Masking comes last so that it covers times in kept files as well as in the streams.
  return mask_run_times(text);
}

// The whole line must match, so cases with another result, or with text after "ok", are left out;
// names come back in report order.
std::vector<std::string> passed_case_names(const std::string& pretty_report) {
  static const std::regex case_line("test ([a-z_]+) \\.\\.\\. ok");
  std::vector<std::string> names;
  std::istringstream lines(pretty_report);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, match, case_line)) names.push_back(match[1]);
  }
  return names;
}

}  // namespace vesk::e2e
