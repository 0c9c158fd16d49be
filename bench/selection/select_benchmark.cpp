// Selecting cases by many name filters: 100 000 synthetic case names against 10 000 filters, by
// substring and with --exact, as select_cases does it. Prints one tab-separated line per figure,
// the median of five selections in seconds, and the number of cases kept:
//   select <substring|exact> <cases> <filters> <seconds> <kept>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/options/select_cases.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using vesk::runner::CaseDescriptor;

constexpr std::size_t kCases = 100000;
constexpr std::size_t kFilters = 10000;

// Names like the catalogue's: words joined by underscores, with a number that makes each unique.
std::string case_name(std::size_t i) {
  static const char* const words[] = {"parse", "live", "send", "ring", "stop", "poll",   "setup",
                                      "stash", "with", "id",   "from", "all",  "session"};
  std::string name;
  std::size_t rest = i;
  for (int word = 0; word < 3; ++word) {
    name += words[rest % std::size(words)];
    name += '_';
    rest /= std::size(words);
  }
  return name + std::to_string(i);
}

double median_seconds(const vesk::runner::RunOptions& options,
                      const std::vector<CaseDescriptor>& catalogue, std::size_t& kept) {
  std::vector<double> seconds;
  for (int run = 0; run < 5; ++run) {
    const Clock::time_point start = Clock::now();
    const vesk::runner::Selection selection = vesk::runner::select_cases(options, catalogue);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    kept = selection.cases.size();
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

}  // namespace

int main() {
  std::vector<std::string> names;
  names.reserve(kCases);
  for (std::size_t i = 0; i < kCases; ++i) names.push_back(case_name(i));
  std::vector<CaseDescriptor> catalogue(kCases);
  for (std::size_t i = 0; i < kCases; ++i) catalogue[i].name = names[i];

  // With --exact every tenth name, whole; by substring the number of every tenth name after an
  // underscore, which also keeps the names whose number begins with it.
  vesk::runner::RunOptions options;
  for (const bool exact : {true, false}) {
    options.exact = exact;
    options.filters.clear();
    for (std::size_t i = 0; i < kFilters; ++i) {
      options.filters.push_back(exact ? names[i * 10] : "_" + std::to_string(i * 10));
    }
    std::size_t kept = 0;
    const double seconds = median_seconds(options, catalogue, kept);
    std::printf("select\t%s\t%zu\t%zu\t%.4f\t%zu\n", exact ? "exact" : "substring", kCases,
                kFilters, seconds, kept);
  }
  return 0;
}
