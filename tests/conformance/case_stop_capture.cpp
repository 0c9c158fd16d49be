/*
 * Runs checks or an entry inside a try block and turns a thrown CaseStop into a returned copy, so
 * that a test can look at it; exceptions of other types pass through to the caller.
 */
#include "case_stop_capture.hpp"

#include <stdexcept>
#include <string>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance::testing {

std::optional<CaseStop> stop_of_checks(std::string_view case_name,
                                       const cli::ParseOutcome& outcome) {
  const ParseCase* parse_case = find_parse_case(case_name);
  if (parse_case == nullptr) throw std::invalid_argument("no case named " + std::string(case_name));
  try {
    check_outcome(*parse_case, outcome);
  } catch (const CaseStop& stop) {
    return stop;
  }
  return std::nullopt;
}

std::optional<CaseStop> stop_of_entry(CaseEntry entry) {
  try {
    entry();
  } catch (const CaseStop& stop) {
    return stop;
  }
  return std::nullopt;
}

}  // namespace vesk::conformance::testing
