// The result of a case from how its entry ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "runner/report/run_report.hpp"
#include "runner/run_options.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

// How a case's entry ended.
struct CaseEnd {
  bool stopped = false;
  // The stop's message; absent for a normal return and for a stop by a value that is not text.
  std::optional<std::string> message;
};

// Applies the case's stop marking, then the time limit when `--ensure-time` is in effect.
CaseResult case_result(const runner::CaseDescriptor& descriptor, const CaseEnd& end,
                       std::optional<std::chrono::nanoseconds> exec_time,
                       const std::optional<TimeOptions>& time_options);

}  // namespace vesk::runner
