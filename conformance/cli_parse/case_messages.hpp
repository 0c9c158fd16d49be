// The failure messages that every case shares; the case-specific texts (wrong-variant texts, the
// rejection text) stand in the case rows themselves.
#pragma once

#include <string>
#include <string_view>

#include "cli/records.hpp"

namespace vesk::conformance {

// A positive case whose vector did not parse: names the failure's kind and carries its message.
std::string parse_failure_message(const cli::ParseFailure& failure);

// The parse gave a `Cli` whose `command` is absent.
std::string absent_command_message();

// The case's own text, e.g. "expected Send, got ", followed by the whole command's text form.
std::string wrong_variant_message(std::string_view case_text, const cli::Commands& command);

// Three lines; both values already in the text form a field takes inside a record.
std::string not_equal_message(std::string_view found, std::string_view expected);

// "assertion failed: " and the condition as the case writes it ("deferred", "!deferred", ...).
std::string condition_message(std::string_view condition);

}  // namespace vesk::conformance
