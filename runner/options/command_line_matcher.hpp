// Matches command-line words against a table of options; knows no option of its own.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runner/options/option_spec.hpp"

namespace vesk::runner {

// The options found, by their row in the table, with one value per occurrence (empty text for a
// flag), and the free arguments in command-line order.
class MatchedOptions {
 public:
  explicit MatchedOptions(std::size_t row_count) : values_(row_count) {}

  bool has(std::size_t row) const { return !values(row).empty(); }
  // Every value given for the option of `row`; asking for a row the table lacks is a programming
  // error and throws std::out_of_range.
  const std::vector<std::string>& values(std::size_t row) const { return values_.at(row); }
  // The value of an option that may be given only once, when it was given.
  const std::string* value(std::size_t row) const;
  const std::vector<std::string>& free_arguments() const { return free_arguments_; }

  void add(std::size_t row, std::string value) { values_.at(row).push_back(std::move(value)); }
  void add_free_argument(std::string argument) { free_arguments_.push_back(std::move(argument)); }

 private:
  std::vector<std::vector<std::string>> values_;
  std::vector<std::string> free_arguments_;
};

struct SyntaxError {
  std::string message;
};

// `words` are the items after the program name.
std::variant<MatchedOptions, SyntaxError> match_command_line(std::span<const OptionSpec> table,
                                                             std::span<const std::string> words);

}  // namespace vesk::runner
