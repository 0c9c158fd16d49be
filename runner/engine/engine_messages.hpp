// Every text with which the runner refuses what a test engine asks through the environment, and
// the error that carries it to the runner's error line ("error: " and the message, status 101).
#pragma once

#include <string>
#include <string_view>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

// A request of the engine that the runner refuses before anything reaches standard output.
struct EngineError {
  std::string message;
  bool operator==(const EngineError&) const = default;
};

namespace messages {

// A shard variable whose value is not what it should be (`wanted`: "a positive integer", ...).
EngineError shard_variable_holds(std::string_view variable, std::string_view value,
                                 std::string_view wanted);
// As shard_variable_holds, with why the value is no number (`reason`).
EngineError shard_variable_not_a_number(std::string_view variable, std::string_view value,
                                        std::string_view reason, std::string_view wanted);
// One of the two shard variables without the other.
EngineError shard_variable_alone(std::string_view present, std::string_view absent);

// The file that `variable` names cannot be written (or is refused as `error` says).
EngineError engine_file_refused(std::string_view variable, std::string_view path,
                                const OutputError& error);

// Two of the engine's files (or one of them and the log file) that are one file; `first_source`
// and `second_source` are the variables or the option that name them.
EngineError one_file_for_two(std::string_view first_source, std::string_view first_path,
                             std::string_view second_source, std::string_view second_path);

}  // namespace messages

}  // namespace vesk::runner
