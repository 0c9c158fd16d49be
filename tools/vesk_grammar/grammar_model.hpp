// The grammar as one JSON document: every command with its names, texts and settings, every
// argument with its names, form, type, default and constraints, in declaration order, so that two
// models of one grammar are equal byte for byte. docs/grammar-model.md describes the schema.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/engine/command_spec.hpp"

namespace vesk::grammar_tool {

// The schema's name and version, the first members of every model. A reader refuses a version
// above the one it knows.
inline constexpr std::string_view kModelSchemaName = "vesk-grammar-model";
inline constexpr std::uint64_t kModelSchemaVersion = 1;

// The names that a model gives the engine's forms and types.
std::string_view form_name(cli::engine::ArgForm form);
std::string_view type_name(cli::engine::ValueType type);

// The largest value of a number type (its range starts at 0).
std::uint64_t largest_value(cli::engine::ValueType type);

// The model of the tree under `root`, ending with a line break.
std::string model_document(const cli::engine::CommandSpec& root);

}  // namespace vesk::grammar_tool
