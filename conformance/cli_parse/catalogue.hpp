// The ordered catalogue of `cli_parse`'s conformance cases.
#pragma once

#include <span>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::conformance {

using runner::CaseDescriptor;

// Every case of the three groups, in ascending byte order of their names; constant for the whole
// process.
std::span<const CaseDescriptor> cli_parse_catalogue();

}  // namespace vesk::conformance
