// What the runner needs of any catalogue it is given: every case has a name, one word of UTF-8
// text without spaces or control characters (listings, filters, reports and the test engines
// show it on one line), no two cases share a name (--exact selects one case), and every case
// has an entry to run.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

// The first rule that `catalogue` breaks, as an error message; nothing when it keeps them all.
std::optional<std::string> catalogue_fault(std::span<const CaseDescriptor> catalogue);

}  // namespace vesk::runner
