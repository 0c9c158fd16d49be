/*
 * Builds the texts of option errors, environment failures and one warning; the callers decide how
 * each is reported. Values and names that matched nothing are passed through `escape_controls`
 * before they are quoted, so that control characters in them do not reach the message raw. Names
 * that come from a table, and reasons worded by the runner, go in unchanged.
 */
#include "runner/options/option_messages.hpp"

#include "common/concat.hpp"
#include "common/control_escapes.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::runner::messages {

// The name matched no row, so it can hold anything that was typed, hence the escaping.
std::string unrecognized_option(std::string_view name) {
  return concat({"Unrecognized option: '", escape_controls(name), "'"});
}

// The matcher calls this only after the name has found its row, so the name is a known one and is
// quoted without escaping.
std::string missing_option_argument(std::string_view name) {
  return concat({"Argument to option '", name, "' missing"});
}

std::string flag_takes_no_argument(std::string_view name) {
  return concat({"Option '", name, "' does not take an argument"});
}

// Receives the row's key rather than the typed spelling, so a short and a long spelling of one
// option give the same text.
std::string option_given_twice(std::string_view name) {
  return concat({"Option '", name, "' given more than once"});
}

std::string experimental_options_not_allowed() {
  return "`-Z` is accepted only on a build that allows experimental options "
         "(set VESK_TEST_UNSTABLE to allow them)";
}

std::string unrecognized_z_value() {
  return "Unrecognized option to `Z`";
}

std::string experimental_option_refused(std::string_view long_name) {
  return concat({"\"--", long_name,
                 "\" is experimental: it is accepted only with `-Z unstable-options` on a build "
                 "that allows experimental options"});
}

// The reason is the text that `number_fault_reason` gives for the parse fault, not a part of the
// user's input.
std::string shuffle_seed_not_a_number(std::string_view reason) {
  return concat({"argument for --shuffle-seed must be a number (error: ", reason, ")"});
}

std::string ignored_modes_exclusive() {
  return "the options --include-ignored and --ignored are mutually exclusive";
}

std::string test_threads_not_a_number(std::string_view reason) {
  return concat({"argument for --test-threads must be a number > 0 (error: ", reason, ")"});
}

std::string test_threads_zero() {
  return "argument for --test-threads must not be 0";
}

std::string bad_color(std::string_view value) {
  return concat(
      {"argument for --color must be auto, always, or never (was ", escape_controls(value), ")"});
}

// Used once the name has been found among the formats, so unlike `bad_format` it quotes a known
// name.
std::string experimental_format_refused(std::string_view format) {
  return concat({"the format \"", format,
                 "\" is experimental: it is accepted only with `-Z unstable-options` on a build "
                 "that allows experimental options"});
}

// The accepted names come from `report_format_list`, so the text needs no edit when that list
// changes.
std::string bad_format(std::string_view value) {
  return concat({"argument for --format must be ", report_format_list(), " (was ",
                 escape_controls(value), ")"});
}

// A view is enough here because a string literal lives as long as the program.
std::string_view logfile_deprecated_warning() {
  return "warning: `--logfile` is deprecated";
}

std::string duration_without_comma(std::string_view variable, std::string_view value) {
  return concat({"Duration variable ", variable,
                 " expected to have 2 numbers separated by comma, but got ",
                 escape_controls(value)});
}

// Quotes only the half that failed: for "10,x" the text ends in "x", not in the whole value.
std::string duration_not_a_number(std::string_view variable, std::string_view part) {
  return concat({"Duration value in variable ", variable, " is expected to be a number, but got ",
                 escape_controls(part)});
}

std::string warn_time_above_critical() {
  return "Test execution warn time should be less or equal to the critical time";
}

std::string shuffle_seed_variable_not_a_number(std::string_view variable, std::string_view value) {
  return concat({"the variable ", variable, " holds `", escape_controls(value),
                 "`, but it should be a number"});
}

std::string worker_count_variable_not_positive(std::string_view variable, std::string_view value) {
  return concat({"the variable ", variable, " holds `", escape_controls(value),
                 "`, but it should be a positive integer"});
}

}  // namespace vesk::runner::messages
