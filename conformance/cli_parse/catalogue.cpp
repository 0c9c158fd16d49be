#include "cli_parse/catalogue.hpp"

#include <vector>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

namespace {

// The groups keep their cases in line order and their descriptors in byte order of names; the
// runner receives the descriptors of all three merged in that order. A case added to a group
// joins the catalogue with nothing else to change.
std::vector<CaseDescriptor> build_catalogue() {
  std::span<const CaseDescriptor> rest[] = {messaging_case_group().descriptors,
                                            session_case_group().descriptors,
                                            live_case_group().descriptors};
  std::size_t count = 0;
  for (const std::span<const CaseDescriptor> group : rest) count += group.size();
  // Taken in one piece: every page that a process touches first costs it a fault.
  std::vector<CaseDescriptor> catalogue;
  catalogue.reserve(count);
  while (true) {
    std::span<const CaseDescriptor>* first = nullptr;
    for (std::span<const CaseDescriptor>& group : rest) {
      if (!group.empty() && (first == nullptr || group.front().name < first->front().name)) {
        first = &group;
      }
    }
    if (first == nullptr) break;
    catalogue.push_back(first->front());
    *first = first->subspan(1);
  }
  return catalogue;
}

}  // namespace

std::span<const CaseDescriptor> cli_parse_catalogue() {
  // Built once, on first use, and read-only afterwards.
  static const std::vector<CaseDescriptor> catalogue = build_catalogue();
  return catalogue;
}

}  // namespace vesk::conformance
