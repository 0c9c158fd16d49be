/*
 * Builds the failure texts by plain concatenation. Values arrive already rendered, except for a
 * parse failure, whose kind and message are rendered here.
 */
#include "cli_parse/case_messages.hpp"

#include "cli/text_form.hpp"
#include "common/concat.hpp"

namespace vesk::conformance {

std::string parse_failure_message(const cli::ParseFailure& failure) {
  std::string message = "parse_cli gave a failure instead of a record: ParseFailure { kind: ";
  message += cli::to_string(failure.kind);
  message += ", message: ";
  // Quoted, so that a multi-line help or usage text stays on the message's one line.
  message += cli::text_form(std::string_view(failure.message));
  message += " }";
  return message;
}

std::string absent_command_message() {
  return "expected the parsed record's command to be present, but it is absent";
}

std::string wrong_variant_message(std::string_view outer, std::string_view variant,
                                  std::string_view qualifier, std::string_view command) {
  // Each separator depends on its own optional part, so an empty one leaves no double space: with
  // neither, the text is "expected Send, got " and the command.
  const std::string_view outer_space = outer.empty() ? "" : " ";
  const std::string_view qualifier_space = qualifier.empty() ? "" : " ";
  return concat(
      {"expected ", outer, outer_space, variant, qualifier_space, qualifier, ", got ", command});
}

std::string not_equal_message(std::string_view found, std::string_view expected) {
  // Both labels are padded to eight characters, so the two values start in the same column and
  // differences line up.
  std::string message = "check failed: left == right\n  left: ";
  message += found;
  message += "\n right: ";
  message += expected;
  return message;
}

std::string condition_message(std::string_view condition) {
  std::string message = "assertion failed: ";
  message += condition;
  return message;
}

}  // namespace vesk::conformance
