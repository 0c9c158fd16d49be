// Pieces that more than one completion script is written with.
#pragma once

#include <string>
#include <string_view>

#include "grammar_view.hpp"

namespace vesk::grammar_tool {

// `text` inside single quotes for bash and zsh: every ' is written as '\''.
std::string posix_single_quoted(std::string_view text);

// `text` inside single quotes for fish, where \ and ' are escaped with a backslash.
std::string fish_single_quoted(std::string_view text);

// The kind of word a value is, as the scripts name it: "flag", "text", "path" or "number".
std::string_view value_kind(ValueType type);

// The words that give an option: "-m --message" (short first).
std::string option_words(const OptionEntry& option);

// The comment lines that open a script: what it is and where it comes from.
std::string generated_header(std::string_view shell, std::string_view program);

// Every `from` in `text` replaced by `to`.
void replace_all(std::string& text, std::string_view from, std::string_view to);

// A text on one line: line breaks and tabs become blanks, other control characters are dropped,
// so that a description cannot break the line of script it stands in.
std::string one_line(std::string_view text);

}  // namespace vesk::grammar_tool
