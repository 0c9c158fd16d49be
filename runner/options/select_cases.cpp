#include "runner/options/select_cases.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vesk::runner {

namespace {

// The names that a run's filters or skips name. Exact names are looked up in a hash set, so that
// a selection by many names takes time in proportion to the cases plus the names; a few of them
// are compared one by one, which is cheaper than hashing. Substrings are searched for one by one.
class NamePatterns {
 public:
  NamePatterns(const std::vector<std::string>& patterns, bool exact)
      : patterns_(patterns), exact_(exact) {
    if (exact_ && patterns_.size() > kComparedOneByOne) {
      set_.reserve(patterns_.size());
      for (const std::string& pattern : patterns_) set_.insert(pattern);
    }
  }

  bool empty() const { return patterns_.empty(); }

  bool match(std::string_view name) const {
    if (!set_.empty()) return set_.contains(name);
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const std::string& pattern) {
      return exact_ ? name == pattern : name.find(pattern) != std::string_view::npos;
    });
  }

 private:
  static constexpr std::size_t kComparedOneByOne = 8;

  const std::vector<std::string>& patterns_;
  bool exact_;
  std::unordered_set<std::string_view> set_;
};

}  // namespace

Selection select_cases(const RunOptions& options,
                       std::span<const runner::CaseDescriptor> catalogue) {
  Selection selection;
  const NamePatterns filters(options.filters, options.exact);
  const NamePatterns skips(options.skip, options.exact);
  for (const runner::CaseDescriptor& descriptor : catalogue) {
    if (!filters.empty() && !filters.match(descriptor.name)) continue;
    if (skips.match(descriptor.name)) continue;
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
