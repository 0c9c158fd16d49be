// The runner's own command line as data: every option, in the order the help lists them.
#pragma once

#include <span>

#include "runner/options/option_spec.hpp"

namespace vesk::runner {

std::span<const OptionSpec> run_option_table();

}  // namespace vesk::runner
