#include "cli_parse/catalogue.hpp"

#include <algorithm>
#include <vector>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

namespace {

// The groups keep their cases in line order; the runner receives them in byte order of names. A
// case added to a group joins the catalogue with nothing else to change.
std::vector<CaseDescriptor> build_catalogue() {
  const CaseGroup groups[] = {messaging_case_group(), session_case_group(), live_case_group()};
  std::size_t count = 0;
  for (const CaseGroup& group : groups) count += group.descriptors.size();
  // Taken in one piece: every page that a process touches first costs it a fault.
  std::vector<CaseDescriptor> catalogue;
  catalogue.reserve(count);
  for (const CaseGroup& group : groups) {
    catalogue.insert(catalogue.end(), group.descriptors.begin(), group.descriptors.end());
  }
  std::sort(catalogue.begin(), catalogue.end(),
            [](const CaseDescriptor& a, const CaseDescriptor& b) { return a.name < b.name; });
  return catalogue;
}

}  // namespace

std::span<const CaseDescriptor> cli_parse_catalogue() {
  // Built once, on first use, and read-only afterwards.
  static const std::vector<CaseDescriptor> catalogue = build_catalogue();
  return catalogue;
}

}  // namespace vesk::conformance
