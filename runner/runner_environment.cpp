#include "runner/runner_environment.hpp"

#include "runner/environment_variables.hpp"

namespace vesk::runner {

RunnerEnvironment read_runner_environment(const Environment& environment) {
  using namespace variables;
  RunnerEnvironment read;
  SettingVariables& settings = read.settings;
  settings.unstable = environment.get(kUnstable).has_value();
  settings.no_capture = environment.get(kNoCapture);
  settings.shuffle = environment.get(kShuffle);
  settings.shuffle_seed = environment.get(kShuffleSeed);
  settings.time_unit = environment.get(kTimeUnit);
  settings.time_integration = environment.get(kTimeIntegration);
  settings.time_doc = environment.get(kTimeDoc);
  settings.threads = environment.get(kThreads);
  settings.min_stack = environment.get(kMinStack);

  EngineVariables& engine = read.engine;
  engine.total_shards = environment.get_bytes(kTotalShards);
  engine.shard_index = environment.get_bytes(kShardIndex);
  engine.shard_status_file = environment.get_bytes(kShardStatusFile);
  engine.xml_output_file = environment.get_bytes(kXmlOutputFile);
  engine.premature_exit_file = environment.get_bytes(kPrematureExitFile);

  TerminalVariables& terminal = read.terminal;
  terminal.term = environment.get(kTerm);
  terminal.msyscon = environment.get(kMsysCon);
  terminal.terminfo = environment.get(kTerminfo);
  terminal.terminfo_dirs = environment.get(kTerminfoDirs);
  terminal.home = environment.get(kHome);
  terminal.no_color = environment.has_value(kNoColor);
  return read;
}

}  // namespace vesk::runner
