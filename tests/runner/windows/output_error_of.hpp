// The error code an operation on the runner's files ends with.
#pragma once

#include "runner/report/run_report.hpp"

namespace vesk::runner {

// 0 when `operation` finishes; the code of the OutputError it throws otherwise.
int error_of(auto operation) {
  try {
    operation();
    return 0;
  } catch (const OutputError& error) {
    return error.error_code();
  }
}

}  // namespace vesk::runner
