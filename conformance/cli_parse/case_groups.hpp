// The cases, kept in three groups as the grammar is grouped; each group lists its cases in the
// order of their lines.
#pragma once

#include <span>
#include <string_view>

#include "cli_parse/parse_case.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::conformance {

struct CaseGroup {
  std::span<const ParseCase> cases;
  std::span<const CaseDescriptor> descriptors;  // one per case, in byte order of their names
};

CaseGroup messaging_case_group();  // setup, poll, send, ring, reply, list, stop
CaseGroup session_case_group();    // session and maintenance commands, and the rejection case
CaseGroup live_case_group();       // the subcommands of live

// The case of that name, or null.
const ParseCase* find_parse_case(std::string_view name);

}  // namespace vesk::conformance
