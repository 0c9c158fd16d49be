// What a child process that ran one case hands back to the run that started it: the case's
// result, its execution time, and whether its failure report used the process's one hint. A
// record is a few bytes on a pipe of its own; the run reads them after the child has ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "runner/run_state.hpp"

namespace vesk::runner {

struct OutcomeRecord {
  CaseResult result;
  std::optional<std::chrono::nanoseconds> exec_time;
  bool hint_used = false;  // the failure report carried the line on getting a call stack
};

std::string encode_outcome_record(const OutcomeRecord& record);

// The record that `bytes` hold exactly; none for anything else (cut short, trailing bytes, an
// unknown result, another version).
std::optional<OutcomeRecord> decode_outcome_record(std::string_view bytes);

}  // namespace vesk::runner
