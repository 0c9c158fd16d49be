/*
 * Looks a case up by scanning the groups in turn; the pointer leads into a group's array, not the
 * temporary list.
 */
#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

const ParseCase* find_parse_case(std::string_view name) {
  for (const CaseGroup& group : {messaging_case_group(), session_case_group(), live_case_group()}) {
    for (const ParseCase& parse_case : group.cases) {
      if (parse_case.name == name) return &parse_case;
    }
  }
  return nullptr;
}

}  // namespace vesk::conformance
