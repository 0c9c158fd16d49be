#include "runner/options/select_cases.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace vesk::runner {

namespace {

bool matches_any(std::string_view name, const std::vector<std::string>& patterns, bool exact) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return exact ? name == pattern : name.find(pattern) != std::string_view::npos;
  });
}

}  // namespace

Selection select_cases(const RunOptions& options,
                       std::span<const runner::CaseDescriptor> catalogue) {
  Selection selection;
  for (const runner::CaseDescriptor& descriptor : catalogue) {
    if (!options.filters.empty() && !matches_any(descriptor.name, options.filters, options.exact)) {
      continue;
    }
    if (matches_any(descriptor.name, options.skip, options.exact)) continue;
    if (options.exclude_expect_stop && descriptor.expect_stop != runner::ExpectStopMode::No) {
      continue;
    }
    bool ignored = descriptor.ignore;
    switch (options.ignored_mode) {
      case IgnoredMode::Normal:
        break;
      case IgnoredMode::Include:
        ignored = false;
        break;
      case IgnoredMode::Only:
        if (!descriptor.ignore) continue;
        ignored = false;
        break;
    }
    selection.cases.push_back(SelectedCase{&descriptor, ignored});
  }
  selection.filtered_out = catalogue.size() - selection.cases.size();
  return selection;
}

}  // namespace vesk::runner
