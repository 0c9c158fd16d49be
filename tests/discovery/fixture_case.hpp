// A case of the discovery fixtures: `name` running `entry`, standing at the first line of `path`.
#pragma once

#include <string_view>

#include "vesk/case_runner.hpp"

namespace discovery {

constexpr vesk::runner::CaseDescriptor fixture_case(std::string_view name,
                                                    vesk::runner::CaseEntry entry,
                                                    std::string_view path) {
  vesk::runner::CaseDescriptor descriptor;
  descriptor.name = name;
  descriptor.source_path = path;
  descriptor.start_line = 1;
  descriptor.start_col = 1;
  descriptor.end_line = 1;
  descriptor.end_col = 1;
  descriptor.entry = entry;
  return descriptor;
}

}  // namespace discovery
