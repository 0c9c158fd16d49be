#include "runner/engine/engine_requests.hpp"

#include "common/concat.hpp"
#include "common/control_escapes.hpp"
#include "runner/environment_variables.hpp"
#include "runner/report/output_error_text.hpp"

namespace vesk::runner {

namespace {

std::optional<std::string> path_variable(const Environment& env, std::string_view name) {
  std::optional<std::string> path = env.get(name);
  if (path && path->empty()) return std::nullopt;
  return path;
}

std::string file_refused(std::string_view variable, std::string_view path,
                         const OutputError& error) {
  return concat({"cannot write the file that ", variable, " names (", escape_controls(path),
                 "): ", describe_output_error(error)});
}

}  // namespace

std::variant<EngineRequests, std::string> read_engine_requests(const Environment& env,
                                                               bool list_mode) {
  EngineRequests requests;
  requests.premature_exit_file = path_variable(env, variables::kPrematureExitFile);
  if (list_mode) return requests;

  auto shard = shard_from_environment(env);
  if (auto* message = std::get_if<std::string>(&shard)) return std::move(*message);
  requests.shard = std::get<std::optional<Shard>>(shard);
  requests.shard_status_file = path_variable(env, variables::kShardStatusFile);
  requests.xml_output_file = path_variable(env, variables::kXmlOutputFile);
  return requests;
}

std::variant<std::unique_ptr<PresenceMarker>, std::string> start_engine_files(
    const EngineRequests& requests) {
  std::unique_ptr<PresenceMarker> marker;
  std::string_view variable = variables::kPrematureExitFile;
  std::string_view path;
  try {
    if (requests.premature_exit_file) {
      path = *requests.premature_exit_file;
      marker = std::make_unique<PresenceMarker>(*requests.premature_exit_file);
    }
    if (requests.shard_status_file) {
      variable = variables::kShardStatusFile;
      path = *requests.shard_status_file;
      touch_file(*requests.shard_status_file);
    }
  } catch (const OutputError& error) {
    return file_refused(variable, path, error);
  }
  return marker;
}

}  // namespace vesk::runner
