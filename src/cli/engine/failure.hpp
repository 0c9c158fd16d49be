// The engine's names for the parse failure that it hands back (defined with the grammar's public
// records, since every parse of vesk's command line ends in one).
#pragma once

#include "vesk/grammar/parse_failure.hpp"

namespace vesk::cli::engine {

using FailureKind = ParseFailureKind;
using cli::is_informational;
using cli::ParseFailure;
using cli::to_string;

}  // namespace vesk::cli::engine
