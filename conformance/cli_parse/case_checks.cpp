/*
 * Runs the checks of one case against its parse outcome. Each public check first takes its
 * location, which also counts it, and then compares: a match returns to the case, a mismatch
 * throws a CaseStop, so later checks do not run. Tests of the command or its variant share one
 * accessor that also stops the case when the parse failed or gave no command. The counter is the
 * only state that changes, so the order of calls in a case decides the reported lines.
 */
#include "cli_parse/case_checks.hpp"

#include <string>
#include <utility>

#include "cli/text_form.hpp"
#include "cli_parse/case_messages.hpp"

namespace vesk::conformance {

namespace {

[[noreturn]] void stop(std::string message, const SourceLocation& here) {
  throw CaseStop(std::move(message), here);
}

// Renders only on a mismatch: a passing case never builds a message.
template <class T>
void expect_equal_value(const T& found, const T& expected, const SourceLocation& here) {
  if (found == expected) return;
  stop(not_equal_message(cli::text_form(found), cli::text_form(expected)), here);
}

}  // namespace

SourceLocation CaseChecks::next_location() {
  ++checks_made_;
  return SourceLocation{kCaseSourceFile, case_line_ + checks_made_, kCheckColumn};
}

const cli::Commands& CaseChecks::command_or_stop(const SourceLocation& here) const {
  // A failure has to be ruled out before std::get below, which would otherwise throw
  // bad_variant_access instead of a CaseStop.
  if (const auto* failure = std::get_if<cli::ParseFailure>(&outcome_))
    stop(parse_failure_message(*failure), here);
  const cli::Cli& record = std::get<cli::Cli>(outcome_);
  if (!record.command) stop(absent_command_message(), here);
  return *record.command;
}

void CaseChecks::stop_wrong_variant(std::string_view variant, std::string_view qualifier,
                                    const SourceLocation& here) const {
  // Fetches the command again with the location already taken, so the failed check is not counted
  // twice.
  stop(wrong_variant_message({}, variant, qualifier, cli::text_form(command_or_stop(here))), here);
}

void CaseChecks::stop_wrong_live_variant(std::string_view variant,
                                         const SourceLocation& here) const {
  stop(wrong_variant_message(cli::commands::Live::variant_name, variant, {},
                             cli::text_form(command_or_stop(here))),
       here);
}

const cli::Commands& CaseChecks::expect_command() {
  return command_or_stop(next_location());
}

void CaseChecks::expect_text(const cli::Text& found, std::string_view expected) {
  expect_equal_value(std::string_view(found), expected, next_location());
}

void CaseChecks::expect_present(const cli::OptionalText& found, std::string_view expected) {
  // Wrapping the expected text lets one comparison cover presence and content; an absent value is
  // a mismatch, never a bad read.
  expect_equal_value(found, cli::OptionalText(std::string(expected)), next_location());
}

void CaseChecks::expect_absent(const cli::OptionalText& found) {
  expect_equal_value(found, cli::OptionalText(), next_location());
}

void CaseChecks::expect_number(std::uint64_t found, std::uint64_t expected) {
  expect_equal_value(found, expected, next_location());
}

void CaseChecks::expect_present(const cli::OptionalU64& found, std::uint64_t expected) {
  expect_equal_value(found, cli::OptionalU64(expected), next_location());
}

void CaseChecks::expect_absent(const cli::OptionalU64& found) {
  expect_equal_value(found, cli::OptionalU64(), next_location());
}

void CaseChecks::expect_list(const cli::TextList& found,
                             std::initializer_list<std::string_view> expected) {
  expect_equal_value(found, cli::TextList(expected.begin(), expected.end()), next_location());
}

void CaseChecks::expect_flag(bool found, bool required, std::string_view field_name) {
  const SourceLocation here = next_location();
  if (found == required) return;
  std::string condition = required ? "" : "!";
  condition += field_name;
  stop(condition_message(condition), here);
}

void CaseChecks::expect_condition(bool holds, std::string_view condition_text) {
  const SourceLocation here = next_location();
  if (!holds) stop(condition_message(condition_text), here);
}

void CaseChecks::expect_parse_failure(std::string_view message) {
  const SourceLocation here = next_location();
  if (std::holds_alternative<cli::Cli>(outcome_)) stop(std::string(message), here);
}

}  // namespace vesk::conformance
