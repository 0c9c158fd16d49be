#include "runner/runner_environment.hpp"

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

template <typename Variables, std::size_t kCount>
bool names_one_of(std::string_view name, const Field<Variables> (&fields)[kCount]) {
  for (const auto& field : fields) {
    if (field.variable == name) return true;
  }
  return false;
}

bool read_by_the_runner(std::string_view name) {
  return name == kUnstable || name == kNoColor || name == kIsolatedCase ||
         names_one_of(name, kSettings) || names_one_of(name, kEngine) ||
         names_one_of(name, kTerminal);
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
