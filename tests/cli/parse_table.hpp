// A table row of the grammar tests: the words after "vesk" and what they must yield, either the
// text form of the record or, for a failure, the kind's name behind "!" ("!Conflict").
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/text_form.hpp"
#include "vesk/grammar.hpp"

namespace vesk::cli::testing {

struct ParseRow {
  std::string_view name;
  std::vector<std::string_view> words;
  std::string_view expected;
};

inline std::ostream& operator<<(std::ostream& out, const ParseRow& row) {
  return out << row.name;
}

inline std::string parse_row_name(const ::testing::TestParamInfo<ParseRow>& info) {
  return std::string(info.param.name);
}

// What a parse of "vesk" followed by `words` yields, in the form the tables write it.
inline std::string outcome_of(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> args{"vesk"};
  args.insert(args.end(), words.begin(), words.end());
  const ParseOutcome outcome = parse_cli(args);
  if (const auto* failure = std::get_if<ParseFailure>(&outcome)) {
    return "!" + std::string(to_string(failure->kind));
  }
  const Cli& cli = std::get<Cli>(outcome);
  return cli.command ? text_form(*cli.command) : "<no command>";
}

}  // namespace vesk::cli::testing
