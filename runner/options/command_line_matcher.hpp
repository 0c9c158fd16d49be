// Matches command-line words against a table of options; knows no option of its own.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runner/options/option_spec.hpp"

namespace vesk::runner {

// The options found, by key, with one value per occurrence (empty text for a flag), and the free
// arguments in command-line order.
class MatchedOptions {
 public:
  explicit MatchedOptions(std::span<const OptionSpec> table);

  bool has(std::string_view key) const { return !values(key).empty(); }
  // Every value given for the option; asking for a key the table lacks is a programming error
  // and throws std::logic_error.
  const std::vector<std::string>& values(std::string_view key) const;
  // The value of an option that may be given only once, when it was given.
  const std::string* value(std::string_view key) const;
  const std::vector<std::string>& free_arguments() const { return free_arguments_; }

  void add(std::string_view key, std::string value);
  void add_free_argument(std::string argument) { free_arguments_.push_back(std::move(argument)); }

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::vector<std::string> free_arguments_;
};

struct SyntaxError {
  std::string message;
};

// `words` are the items after the program name.
std::variant<MatchedOptions, SyntaxError> match_command_line(std::span<const OptionSpec> table,
                                                             std::span<const std::string> words);

}  // namespace vesk::runner
