// A grammar read from a model document (grammar_model.hpp) while the program runs: the same
// declarations that a compiled table holds, kept alive by the loaded grammar, so that the engine
// matches words against an old release's grammar as it does against its own.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/engine/command_spec.hpp"
#include "cli/engine/matcher.hpp"

namespace vesk::grammar_tool {

// The commands and arguments of one model. It owns every text and array its declarations point
// into, and is neither copied nor moved, so that those stay where they are.
class LoadedGrammar {
 public:
  LoadedGrammar() = default;
  LoadedGrammar(const LoadedGrammar&) = delete;
  LoadedGrammar& operator=(const LoadedGrammar&) = delete;

  const cli::engine::CommandSpec& root() const { return root_; }
  cli::engine::CommandTree tree() const { return *cli::engine::CommandTree::checked(root_); }
  std::string_view vesk_version() const { return vesk_version_; }

 private:
  friend class ModelReader;
  std::deque<std::string> texts_;
  std::deque<std::vector<std::string_view>> alias_lists_;
  std::deque<std::vector<cli::engine::ArgSpec>> argument_lists_;
  std::deque<std::vector<cli::engine::CommandSpec>> command_lists_;
  cli::engine::CommandSpec root_;
  std::string_view vesk_version_;
};

// Why a model was refused: where in the document (a member path such as
// `root.subcommands[15] "live".arguments[0] "id".type`, or a line and column), and what is wrong.
struct ModelError {
  std::string where;
  std::string what;
};

using ModelReading = std::variant<std::unique_ptr<LoadedGrammar>, ModelError>;

// The grammar of a model's text.
ModelReading model_from_text(std::string_view text);

// The grammar of the model in `file`; a file that cannot be read, or is larger than any model
// (kMaxModelBytes), is refused with the system's reason.
ModelReading read_model(const std::filesystem::path& file);

inline constexpr std::size_t kMaxModelBytes = std::size_t{16} << 20;

// "FILE: where: what", with every byte that is not printable text written as an escape, for one
// line on standard error.
std::string describe(const ModelError& error, std::string_view file);

}  // namespace vesk::grammar_tool
