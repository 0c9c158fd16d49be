#include "runner/internal_failure.hpp"

namespace vesk::runner {

std::string format_internal_failure(std::string_view message, CodeLocation where) {
  std::string report = "internal failure in thread 'main' (";
  report += where.file_name();
  report += ':';
  report += std::to_string(where.line());
  report += ':';
  report += std::to_string(where.column());
  report += "):\n";
  report += message;
  report += '\n';
  return report;
}

}  // namespace vesk::runner
