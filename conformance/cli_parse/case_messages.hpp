// The failure messages that every case shares; the case-specific texts (how a case reaches its
// variant, the rejection text) stand in the case rows themselves.
#pragma once

#include <string>
#include <string_view>

#include "vesk/grammar/records.hpp"

namespace vesk::conformance {

// A positive case whose vector did not parse: names the failure's kind and carries its message.
std::string parse_failure_message(const cli::ParseFailure& failure);

// The parse gave a `Cli` whose `command` is absent.
std::string absent_command_message();

// "expected ", the expected variant's name (after `outer` and a space for a nested one:
// "Live Start"), a space and `qualifier` when given, ", got " and the whole command, already in
// its text form: "expected Send (via deliver alias), got Ring { ... }".
std::string wrong_variant_message(std::string_view outer, std::string_view variant,
                                  std::string_view qualifier, std::string_view command);

// Three lines; both values already in the text form a field takes inside a record.
std::string not_equal_message(std::string_view found, std::string_view expected);

// "assertion failed: " and the condition as the case writes it ("deferred", "!deferred", ...).
std::string condition_message(std::string_view condition);

}  // namespace vesk::conformance
