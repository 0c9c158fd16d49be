/*
 * Builds the texts of the refusals as EngineError values and leaves it to the caller to return or
 * throw them. Values and paths pass through displayable_bytes before they are joined in, since
 * they may hold any bytes; variable names, reasons and wanted forms go in as given.
 */
#include "runner/engine/engine_messages.hpp"

#include "common/concat.hpp"
#include "common/control_escapes.hpp"
#include "runner/report/output_error_text.hpp"

namespace vesk::runner::messages {

EngineError shard_variable_holds(std::string_view variable, std::string_view value,
                                 std::string_view wanted) {
  return {concat({"the variable ", variable, " holds `", displayable_bytes(value),
                  "`, but it should be ", wanted})};
}

EngineError shard_variable_not_a_number(std::string_view variable, std::string_view value,
                                        std::string_view reason, std::string_view wanted) {
  // Takes the finished text of shard_variable_holds, where the value is already escaped, and adds
  // only the reason in brackets, so the two messages cannot drift apart.
  return {concat({shard_variable_holds(variable, value, wanted).message, " (", reason, ")"})};
}

EngineError shard_variable_alone(std::string_view present, std::string_view absent) {
  return {concat({"the variable ", present, " is set but ", absent,
                  " is not; an engine that shards a run sets both"})};
}

EngineError engine_file_refused(std::string_view variable, std::string_view path,
                                const OutputError& error) {
  // The error need not come from a failed call: start_engine_files makes one from EISDIR or EEXIST
  // to refuse a path before touching it.
  return {concat({"cannot write the file that ", variable, " names (", displayable_bytes(path),
                  "): ", describe_output_error(error)})};
}

EngineError one_file_for_two(std::string_view first_source, std::string_view first_path,
                             std::string_view second_source, std::string_view second_path) {
  return {concat({first_source, " (", displayable_bytes(first_path), ") and ", second_source, " (",
                  displayable_bytes(second_path),
                  ") name the same file; each needs a file of its own"})};
}

}  // namespace vesk::runner::messages
