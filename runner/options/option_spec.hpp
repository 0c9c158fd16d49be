// One row of a command-line grammar: what the matcher and the help layout know of an option.
#pragma once

#include <string_view>

namespace vesk::runner {

struct OptionSpec {
  std::string_view long_name{};    // without dashes; empty when the option has only a short name
  std::string_view short_name{};   // one character, or empty
  std::string_view placeholder{};  // the value's name in the help; empty for a flag
  std::string_view help{};         // source lines separated by '\n'
  bool repeatable = false;         // may be given more than once
  bool listed = true;              // shown in the help

  bool takes_value() const { return !placeholder.empty(); }
  // How the option is named when it is given twice.
  std::string_view key() const { return long_name.empty() ? short_name : long_name; }
};

}  // namespace vesk::runner
