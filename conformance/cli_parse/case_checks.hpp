// The checking vocabulary of the cases: each check compares one thing that a parse gave with the
// case's expectation and stops the case, with its message and location, at the first mismatch.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "cli_parse/case_messages.hpp"
#include "vesk/case_runner/case_model.hpp"
#include "vesk/grammar.hpp"
#include "vesk/grammar/records.hpp"

namespace vesk::conformance {

using runner::CaseStop;
using runner::SourceLocation;

// Where a case stands, in lines and columns of its source file.
//
// Why: reports name places. A listing in json gives each case's span (`start_line`, `start_col`,
// `end_line`, `end_col`); a failing case's report says "failed at " + file:line:column, and that
// line tells which of the case's checks failed; the note of a case that returned although marked
// to stop names the case's start. Users and tools keep those places, so they never change.
//
// The convention: the cases were first written one after another in one source file, named
// below. A case is declared on its line with its name from column 4 (`kNameColumn`), so its span
// is that line from column 4 to one column past the name; its checks follow one per line with
// their statements at column 5 (`kCheckColumn`), so a check's line is the case's line plus the
// check's position in the case (the first check, usually the variant test, is 1).
//
// Where a new case's numbers come from: it is written after the last case of that file, so its
// line is one past the last line in use (the last case's line plus its number of checks), or
// any line further on; no two cases may share a line or let their checks run into another case.
// Its columns follow from the convention. The line goes into the case's row (`declare_case`);
// the descriptor takes its span from the row (`descriptor_of`).
inline constexpr std::string_view kCaseSourceFile = "tests\\cli_parse";
inline constexpr std::uint32_t kNameColumn = 4;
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

  // The command is `Variant`; otherwise stops with "expected " + its variant name, then a space
  // and `qualifier` when the case names how it reaches the variant ("(via deliver alias)"),
  // then ", got " and the command's text form.
  template <class Variant>
  const Variant& expect_variant(std::string_view qualifier = {}) {
    const SourceLocation here = next_location();
    const cli::Commands& command = command_or_stop(here);
    if (const auto* found = std::get_if<Variant>(&command)) return *found;
    stop_wrong_variant(Variant::variant_name, qualifier, here);
  }

  // The command is `Live` holding `LiveVariant`, and the nested value matches `pattern`;
  // otherwise stops with "expected Live " + the nested variant's name, ", got " and the text
  // form of the whole command.
  template <class LiveVariant, class Pattern = AnyValue>
  const LiveVariant& expect_live_variant(Pattern pattern = {}) {
    const SourceLocation here = next_location();
    const cli::Commands& command = command_or_stop(here);
    if (const auto* live = std::get_if<cli::commands::Live>(&command)) {
      if (const auto* found = std::get_if<LiveVariant>(&live->command); found && pattern(*found))
        return *found;
    }
    stop_wrong_live_variant(LiveVariant::variant_name, here);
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

  // The checks made so far; the last one stands on the case's line plus this number.
  std::uint32_t checks_made() const { return checks_made_; }

 private:
  SourceLocation next_location();
  const cli::Commands& command_or_stop(const SourceLocation& here) const;
  // Stop with wrong_variant_message for the command, which the failed check found present.
  // Out of line, so that each check of a variant calls one function.
  [[noreturn]] void stop_wrong_variant(std::string_view variant, std::string_view qualifier,
                                       const SourceLocation& here) const;
  [[noreturn]] void stop_wrong_live_variant(std::string_view variant,
                                            const SourceLocation& here) const;

  const cli::ParseOutcome& outcome_;
  std::uint32_t case_line_;
  std::uint32_t checks_made_ = 0;
};

}  // namespace vesk::conformance

// A one-condition check whose failure message is the condition exactly as written in the case.
#define VESK_EXPECT_CONDITION(checks, ...) (checks).expect_condition((__VA_ARGS__), #__VA_ARGS__)
