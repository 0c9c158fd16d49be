// The properties of the json and junit report writers on any captured output.
#pragma once

#include <optional>
#include <string_view>

#include "violation.hpp"

namespace vesk::fuzz {

// The first byte of the input chooses the case's result (its low three bits, modulo the five
// results) and switches: 0x08 --show-output, 0x10 a measured execution time, 0x20 an ignore
// message on the case, 0x40 several workers, 0x80 a shuffle seed. The rest of the input is the
// case's captured output. Every json line must be one valid JSON object; the junit document must
// be well-formed XML on one line, ended by a line break. The pretty and terse writers must not
// crash on the same run.
std::optional<Violation> check_reports(std::string_view input);

}  // namespace vesk::fuzz
