// The words that vesk's command tables are written in.
#pragma once

#include "cli/engine/command_spec.hpp"

namespace vesk::cli::grammar {

using engine::ArgSpec;
using engine::command;
using engine::CommandSpec;
using engine::flag;
using engine::option;
using engine::positional;
using engine::trailing_list;
using engine::ValueType;

}  // namespace vesk::cli::grammar
