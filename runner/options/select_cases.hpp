// Which cases of the catalogue take part in a listing or a run.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "runner/run_options.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

struct SelectedCase {
  const runner::CaseDescriptor* descriptor = nullptr;
  bool ignored = false;  // the effective ignored flag after the ignored mode
};

struct Selection {
  std::vector<SelectedCase> cases;  // catalogue order
  std::size_t filtered_out = 0;
};

Selection select_cases(const RunOptions& options,
                       std::span<const runner::CaseDescriptor> catalogue);

}  // namespace vesk::runner
