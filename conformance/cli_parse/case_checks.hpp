// The checking vocabulary of the cases: each check compares one thing that a parse gave with the
// case's expectation and stops the case, with its message and location, at the first mismatch.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "case_model/case_descriptor.hpp"
#include "cli/parse_cli.hpp"
#include "cli/records.hpp"

namespace vesk::conformance {

// The source-file text that descriptors and stops name.
inline constexpr std::string_view kCaseSourceFile = "tests\\cli_parse";

// Where a stop points: a case is declared on its line and its checks follow one per line, so a
// check's line is the case's line plus the check's position in the case (the variant test, or
// whatever check comes first, is 1). Statements of a case body start in column 5.
inline constexpr std::uint32_t kCheckColumn = 5;

// A pattern that every value of a variant matches.
struct AnyValue {
  template <class T>
  constexpr bool operator()(const T&) const {
    return true;
  }
};

// The checks of one case over one parse outcome. Each public call is one check; the first check
// that fails throws `CaseStop` and so ends the case.
class CaseChecks {
 public:
  CaseChecks(const cli::ParseOutcome& outcome, std::uint32_t case_line)
      : outcome_(outcome), case_line_(case_line) {}

  // The parse gave a record with a command; returns that command.
  const cli::Commands& expect_command();

  // The command is `Variant`; otherwise stops with `wrong_variant_text` and the command's text
  // form.
  template <class Variant>
  const Variant& expect_variant(std::string_view wrong_variant_text) {
    const SourceLocation here = next_location();
    const cli::Commands& command = command_or_stop(here);
    if (const auto* found = std::get_if<Variant>(&command)) return *found;
    stop_wrong_variant(wrong_variant_text, command, here);
  }

  // The command is `Live` holding `LiveVariant`, and the nested value matches `pattern`;
  // otherwise stops with `wrong_variant_text` and the text form of the whole `Live` value.
  template <class LiveVariant, class Pattern = AnyValue>
  const LiveVariant& expect_live_variant(std::string_view wrong_variant_text,
                                         Pattern pattern = {}) {
    const SourceLocation here = next_location();
    const cli::Commands& command = command_or_stop(here);
    if (const auto* live = std::get_if<cli::commands::Live>(&command)) {
      if (const auto* found = std::get_if<LiveVariant>(&live->command); found && pattern(*found))
        return *found;
    }
    stop_wrong_variant(wrong_variant_text, command, here);
  }

  void expect_text(const cli::Text& found, std::string_view expected);
  void expect_present(const cli::OptionalText& found, std::string_view expected);
  void expect_absent(const cli::OptionalText& found);
  void expect_number(std::uint64_t found, std::uint64_t expected);
  void expect_present(const cli::OptionalU64& found, std::uint64_t expected);
  void expect_absent(const cli::OptionalU64& found);
  void expect_list(const cli::TextList& found, std::initializer_list<std::string_view> expected);

  // A flag check: stops with "assertion failed: " and `field_name`, or "!" and `field_name`
  // when the flag was required false.
  void expect_flag(bool found, bool required, std::string_view field_name);

  // A condition written out in the case; `condition_text` is its source text.
  void expect_condition(bool holds, std::string_view condition_text);

  // The parse must have failed, of any kind; a record stops the case with `message`.
  void expect_parse_failure(std::string_view message);

 private:
  SourceLocation next_location();
  const cli::Commands& command_or_stop(const SourceLocation& here) const;
  [[noreturn]] void stop_wrong_variant(std::string_view wrong_variant_text,
                                       const cli::Commands& command,
                                       const SourceLocation& here) const;

  const cli::ParseOutcome& outcome_;
  std::uint32_t case_line_;
  std::uint32_t checks_made_ = 0;
};

}  // namespace vesk::conformance

// A one-condition check whose failure message is the condition exactly as written in the case.
#define VESK_EXPECT_CONDITION(checks, ...) (checks).expect_condition((__VA_ARGS__), #__VA_ARGS__)
