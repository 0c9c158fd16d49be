#include "cli_parse/catalogue.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

namespace {

constexpr std::size_t kCaseCount = 43;

// The groups keep their cases in line order; the runner receives them in byte order of names.
std::array<CaseDescriptor, kCaseCount> build_catalogue() {
  std::array<CaseDescriptor, kCaseCount> catalogue{};
  std::size_t filled = 0;
  for (const CaseGroup& group : {messaging_case_group(), session_case_group(), live_case_group()}) {
    for (const CaseDescriptor& descriptor : group.descriptors) catalogue.at(filled++) = descriptor;
  }
  if (filled != kCaseCount) throw std::logic_error("case groups do not hold 43 cases");
  std::sort(catalogue.begin(), catalogue.end(),
            [](const CaseDescriptor& a, const CaseDescriptor& b) { return a.name < b.name; });
  return catalogue;
}

}  // namespace

std::span<const CaseDescriptor> cli_parse_catalogue() {
  // Built once, on first use, and read-only afterwards.
  static const std::array<CaseDescriptor, kCaseCount> catalogue = build_catalogue();
  return catalogue;
}

}  // namespace vesk::conformance
