#include "runner/runner_environment.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "runner/environment_variables.hpp"

namespace vesk::runner {

namespace {

// Which field of `Variables` holds the value of which variable.
template <typename Variables>
struct Field {
  std::optional<std::string> Variables::*value;
  std::string_view variable;
};

using namespace variables;

constexpr Field<SettingVariables> kSettings[] = {
    {&SettingVariables::no_capture, kNoCapture},
    {&SettingVariables::isolate, kIsolate},
    {&SettingVariables::shuffle, kShuffle},
    {&SettingVariables::shuffle_seed, kShuffleSeed},
    {&SettingVariables::time_unit, kTimeUnit},
    {&SettingVariables::time_integration, kTimeIntegration},
    {&SettingVariables::time_doc, kTimeDoc},
    {&SettingVariables::threads, kThreads},
    {&SettingVariables::min_stack, kMinStack},
};

constexpr Field<EngineVariables> kEngine[] = {
    {&EngineVariables::total_shards, kTotalShards},
    {&EngineVariables::shard_index, kShardIndex},
    {&EngineVariables::shard_status_file, kShardStatusFile},
    {&EngineVariables::xml_output_file, kXmlOutputFile},
    {&EngineVariables::premature_exit_file, kPrematureExitFile},
};

constexpr Field<TerminalVariables> kTerminal[] = {
    {&TerminalVariables::term, kTerm},         {&TerminalVariables::msyscon, kMsysCon},
    {&TerminalVariables::terminfo, kTerminfo}, {&TerminalVariables::terminfo_dirs, kTerminfoDirs},
    {&TerminalVariables::home, kHome},
};

// Every name the runner reads, shortest first, to judge the process's variables by: a process
// has some dozens, nearly all of other names, and only names of the same length are compared.
constexpr auto kReadNames = [] {
  std::array<std::string_view, 3 + std::size(kSettings) + std::size(kEngine) + std::size(kTerminal)>
      names{kUnstable, kNoColor, kIsolatedCase};
  std::size_t at = 3;
  for (const auto& field : kSettings) names[at++] = field.variable;
  for (const auto& field : kEngine) names[at++] = field.variable;
  for (const auto& field : kTerminal) names[at++] = field.variable;
  std::sort(names.begin(), names.end(),
            [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  return names;
}();

// Longer names are none of the runner's.
constexpr std::size_t kLongestRead = kReadNames.back().size();

// Entry n: where the names of n bytes begin in kReadNames; those end where entry n + 1 begins.
constexpr auto kFirstOfLength = [] {
  std::array<std::uint8_t, kLongestRead + 2> first{};
  for (std::size_t length = 0; length < first.size(); ++length) {
    std::size_t at = 0;
    while (at < kReadNames.size() && kReadNames[at].size() < length) ++at;
    first[length] = static_cast<std::uint8_t>(at);
  }
  return first;
}();

bool read_by_the_runner(std::string_view name) {
  if (name.size() > kLongestRead) return false;
  for (std::size_t at = kFirstOfLength[name.size()]; at < kFirstOfLength[name.size() + 1]; ++at) {
    // The loop runs only for lengths that some name read has, none of them empty.
    if (kReadNames[at].front() == name.front() && kReadNames[at] == name) return true;
  }
  return false;
}

}  // namespace

RunnerEnvironment read_process_environment() {
  return read_runner_environment(Environment::from_process(read_by_the_runner));
}

RunnerEnvironment read_runner_environment(const Environment& environment) {
  RunnerEnvironment read;
  read.isolated_case = environment.get(kIsolatedCase);
  for (const auto& [value, variable] : kSettings) read.settings.*value = environment.get(variable);
  read.settings.unstable = environment.get(kUnstable).has_value();
  for (const auto& [value, variable] : kEngine)
    read.engine.*value = environment.get_bytes(variable);
  for (const auto& [value, variable] : kTerminal) read.terminal.*value = environment.get(variable);
  read.terminal.no_color = environment.has_value(kNoColor);
  return read;
}

}  // namespace vesk::runner
