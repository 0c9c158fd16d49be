// The text of an output error on standard error: its kind, the OS error code and the system's
// message, as in "pipe closed by reader (os error 32): Broken pipe".
#pragma once

#include <string>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

std::string describe_output_error(const OutputError& error);

// The runner's error message for an output error that ended a listing or a run (the caller puts
// "error: " before it and a line break after it).
std::string io_error_message(const OutputError& error);

}  // namespace vesk::runner
