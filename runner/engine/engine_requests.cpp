#include "runner/engine/engine_requests.hpp"

#include <cerrno>
#include <vector>

#include "runner/environment_variables.hpp"

namespace vesk::runner {

namespace {

// A path is bytes: a value that is not UTF-8 is used as it is.
std::optional<std::string> path_variable(const std::optional<std::string>& path) {
  if (path && path->empty()) return std::nullopt;
  return path;
}

struct NamedPath {
  std::string_view source;  // the variable or the option that gives the path
  const std::string* path;
};

// The message for the first two of the requested files that are one file, if any: one would
// replace, empty or remove what the other wrote.
std::optional<EngineError> shared_file(const EngineRequests& requests,
                                       const std::optional<std::string>& logfile) {
  std::vector<std::pair<NamedPath, FileIdentity>> named;
  const auto add = [&](std::string_view source, const std::optional<std::string>& path) {
    if (!path) return;
    if (auto identity = file_identity(*path)) {
      named.push_back({NamedPath{source, &*path}, std::move(*identity)});
    }
  };
  add(variables::kXmlOutputFile, requests.xml_output_file);
  add(variables::kPrematureExitFile, requests.premature_exit_file);
  add(variables::kShardStatusFile, requests.shard_status_file);
  add("--logfile", logfile);
  for (std::size_t later = 1; later < named.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (named[earlier].second == named[later].second) {
        return messages::one_file_for_two(named[earlier].first.source, *named[earlier].first.path,
                                          named[later].first.source, *named[later].first.path);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<EngineRequests, EngineError> read_engine_requests(const EngineVariables& engine,
                                                               bool list_mode) {
  EngineRequests requests;
  requests.premature_exit_file = path_variable(engine.premature_exit_file);
  if (list_mode) return requests;

  auto shard = requested_shard(engine);
  if (auto* error = std::get_if<EngineError>(&shard)) return std::move(*error);
  requests.shard = std::get<std::optional<Shard>>(shard);
  requests.shard_status_file = path_variable(engine.shard_status_file);
  requests.xml_output_file = path_variable(engine.xml_output_file);
  return requests;
}

std::variant<std::unique_ptr<PresenceMarker>, EngineError> start_engine_files(
    const EngineRequests& requests, const std::optional<std::string>& logfile,
    StandardDescriptors streams) {
  // Refused now rather than after the run: the document could never be written.
  if (requests.xml_output_file && names_a_directory(*requests.xml_output_file)) {
    return messages::engine_file_refused(variables::kXmlOutputFile, *requests.xml_output_file,
                                         OutputError(EISDIR));
  }
  // The marker is removed at the end, and the report with it, were it the file a standard
  // stream writes to.
  if (requests.premature_exit_file && stream_writing_to(*requests.premature_exit_file, streams)) {
    return messages::engine_file_refused(variables::kPrematureExitFile,
                                         *requests.premature_exit_file, OutputError(EEXIST));
  }
  if (auto error = shared_file(requests, logfile)) return std::move(*error);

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
    return messages::engine_file_refused(variable, path, error);
  }
  return marker;
}

}  // namespace vesk::runner
