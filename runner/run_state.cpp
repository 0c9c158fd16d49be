#include "runner/run_state.hpp"

namespace vesk::runner {

void RunState::record(const CompletedCase& done) {
  ReportedCase reported{done.descriptor, done.output};
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      ++passed;
      passed_cases.push_back(std::move(reported));
      break;
    case CaseResultKind::Failed:
      ++failed;
      failed_cases.push_back(std::move(reported));
      break;
    case CaseResultKind::FailedWithNote:
      ++failed;
      reported.output += "note: ";
      reported.output += done.result.note;
      failed_cases.push_back(std::move(reported));
      break;
    case CaseResultKind::TimeLimitExceeded:
      ++failed;
      time_limit_exceeded_cases.push_back(std::move(reported));
      break;
    case CaseResultKind::Ignored:
      ++ignored;
      ignored_cases.push_back(std::move(reported));
      break;
  }
}

}  // namespace vesk::runner
