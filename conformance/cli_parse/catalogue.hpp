// The ordered catalogue of `cli_parse`'s conformance cases.
#pragma once

#include <span>

#include "case_model/case_descriptor.hpp"

namespace vesk::conformance {

// The 43 cases in ascending byte order of their names; constant for the whole process.
std::span<const CaseDescriptor> cli_parse_catalogue();

}  // namespace vesk::conformance
