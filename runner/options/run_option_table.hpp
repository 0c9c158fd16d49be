// The runner's own command line as data: every option, in the order the help lists them, each
// known to the code by its id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runner/options/option_spec.hpp"

namespace vesk::runner {

// One enumerator per option, in table order: an option's id is its row in run_option_table(), so
// the matcher's outcome is read by id and a misspelt option does not compile.
enum class RunOption : std::uint8_t {
  IncludeIgnored,
  Ignored,
  ForceRunInProcess,
  ExcludeShouldFail,
  Test,
  Bench,
  List,
  FailFast,
  Help,
  Logfile,
  NoCapture,
  NoCaptureOldSpelling,  // `--nocapture`
  Isolate,
  TestThreads,
  Skip,
  Quiet,
  Exact,
  Color,
  Format,
  ShowOutput,
  Unstable,  // `-Z`
  ReportTime,
  EnsureTime,
  Shuffle,
  ShuffleSeed,
};

inline constexpr std::size_t kRunOptionCount = static_cast<std::size_t>(RunOption::ShuffleSeed) + 1;

constexpr std::size_t row_of(RunOption id) {
  return static_cast<std::size_t>(id);
}

struct RunOptionRow {
  RunOption id;
  // Refused unless `-Z unstable-options` is given; the refusals are checked in table order.
  bool experimental = false;
  OptionSpec spec;
};

std::span<const RunOptionRow> run_option_rows();

// The rows' specs alone, in the same order, for the matcher and the help layout.
std::span<const OptionSpec> run_option_table();

}  // namespace vesk::runner
