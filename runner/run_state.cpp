#include "runner/run_state.hpp"

#include <utility>

namespace vesk::runner {
namespace {

// A list grows at most once while the run's total holds: when it is full, it takes room for
// every case not yet recorded, which no list can outgrow.
void file_under(std::vector<ReportedCase>& list, ReportedCase&& reported, std::size_t left) {
  if (list.size() == list.capacity() && left > 1) {
    list.reserve(list.size() + left);
  }
  list.push_back(std::move(reported));
}

}  // namespace

void RunState::record(const CompletedCase& done) {
  const std::size_t recorded = passed + failed + ignored;
  const std::size_t left = total > recorded ? total - recorded : 0;  // this one included
  ReportedCase reported{done.descriptor, done.output};
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      ++passed;
      file_under(passed_cases, std::move(reported), left);
      break;
    case CaseResultKind::Failed:
      ++failed;
      file_under(failed_cases, std::move(reported), left);
      break;
    case CaseResultKind::FailedWithNote:
      ++failed;
      reported.output += "note: ";
      reported.output += done.result.note;
      file_under(failed_cases, std::move(reported), left);
      break;
    case CaseResultKind::TimeLimitExceeded:
      ++failed;
      file_under(time_limit_exceeded_cases, std::move(reported), left);
      break;
    case CaseResultKind::Ignored:
      ++ignored;
      file_under(ignored_cases, std::move(reported), left);
      break;
  }
}

}  // namespace vesk::runner
