#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

namespace {

SourceLocation source_location_of(const CodeLocation& where) {
  return {where.file_name(), static_cast<std::uint32_t>(where.line()),
          static_cast<std::uint32_t>(where.column())};
}

}  // namespace

CaseDescriptor describe_case(std::string_view name, CaseEntry entry, CodeLocation where) {
  const SourceLocation at = source_location_of(where);
  CaseDescriptor descriptor;
  descriptor.name = name;
  descriptor.entry = entry;
  descriptor.source_path = at.file;
  descriptor.start_line = at.line;
  descriptor.start_col = at.column;
  descriptor.end_line = at.line;
  descriptor.end_col = at.column + static_cast<std::uint32_t>(name.size());
  return descriptor;
}

void fail(std::string message, CodeLocation where) {
  throw CaseStop(std::move(message), source_location_of(where));
}

}  // namespace vesk::runner
