// Internal failures: a bad environment variable ends the process with a failure report rather
// than an "error: " line, and the report points at the check that refused the value.
#pragma once

#include <string>
#include <string_view>

#include "vesk/case_runner/code_location.hpp"

namespace vesk::runner {

struct InternalFailure {
  std::string message;
  CodeLocation where = CodeLocation::current();
};

// The report written to standard error for an internal failure of the main thread; it ends with
// a line break.
std::string format_internal_failure(std::string_view message,
                                    CodeLocation where = CodeLocation::current());

inline std::string format_internal_failure(const InternalFailure& failure) {
  return format_internal_failure(failure.message, failure.where);
}

}  // namespace vesk::runner
