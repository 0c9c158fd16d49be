// Runs a case's checks, or a catalogue entry, and hands back the stop it made, if any.
#pragma once

#include <optional>
#include <string_view>

#include "vesk/case_runner/case_model.hpp"
#include "vesk/grammar.hpp"

namespace vesk::conformance::testing {

using runner::CaseEntry;
using runner::CaseStop;

// The stop that the named case's checks make on `outcome`; empty when they all hold.
// An unknown case name is a fault of the test itself and throws std::invalid_argument.
std::optional<CaseStop> stop_of_checks(std::string_view case_name,
                                       const cli::ParseOutcome& outcome);

// The stop that a catalogue entry makes when run; empty when it returns normally.
std::optional<CaseStop> stop_of_entry(CaseEntry entry);

}  // namespace vesk::conformance::testing
