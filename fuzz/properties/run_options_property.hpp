// The properties of the runner's command-line and environment parsing on any input.
#pragma once

#include <optional>
#include <string_view>

#include "violation.hpp"

namespace vesk::fuzz {

// The input's NUL-separated pieces are the words after the program name, except a piece that
// begins with the byte 0x01: its next byte picks one of the runner's environment variables and
// the rest is that variable's value. Parsing must not crash; an error message is one line; help
// comes only from a word that can spell -h or --help.
std::optional<Violation> check_run_options(std::string_view input);

}  // namespace vesk::fuzz
