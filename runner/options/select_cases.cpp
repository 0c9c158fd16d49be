#include "runner/options/select_cases.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "runner/options/substring_automaton.hpp"

namespace vesk::runner {

namespace {

// The names that a run's filters or skips name. Beyond a few patterns, exact names are looked up
// in a hash set and substrings are searched for all at once by an automaton, so that a selection
// by many patterns takes time in proportion to the cases' names plus the patterns; a few of them
// are compared one by one, which is cheaper than hashing or building the automaton.
class NamePatterns {
 public:
  NamePatterns(const std::vector<std::string>& patterns, bool exact) : patterns_(patterns) {
    if (patterns_.size() <= kComparedOneByOne) {
      exact_ = exact;
    } else if (exact) {
      set_.emplace(patterns_.begin(), patterns_.end());
    } else {
      substrings_.emplace(patterns_);
    }
  }

  bool empty() const { return patterns_.empty(); }

  bool match(std::string_view name) const {
    if (set_) return set_->contains(name);
    if (substrings_) return substrings_->occurs_in(name);
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const std::string& pattern) {
      return exact_ ? name == pattern : name.find(pattern) != std::string_view::npos;
    });
  }

 private:
  static constexpr std::size_t kComparedOneByOne = 8;

  const std::vector<std::string>& patterns_;
  bool exact_ = false;
  std::optional<std::unordered_set<std::string_view>> set_;
  std::optional<SubstringAutomaton> substrings_;
};

}  // namespace

Selection select_cases(const RunOptions& options,
                       std::span<const runner::CaseDescriptor> catalogue) {
  Selection selection;
  const NamePatterns filters(options.filters, options.exact);
  const NamePatterns skips(options.skip, options.exact);
  // Without filters nearly every case is kept: room for all of them at once.
  if (filters.empty()) selection.cases.reserve(catalogue.size());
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
