// Sharding: an engine runs the selection in several processes, each with its own part of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "runner/engine/engine_messages.hpp"
#include "runner/options/select_cases.hpp"
#include "runner/runner_environment.hpp"

namespace vesk::runner {

// This process runs the shard `index` of `count`, both from the engine's variables.
struct Shard {
  std::size_t count = 1;
  std::size_t index = 0;
  bool operator==(const Shard&) const = default;
};

// The shard that the engine's variables ask for; absent when neither variable is set. A value
// that is not a decimal number, a count of 0, an index not below the count, or one variable
// without the other gives the error.
std::variant<std::optional<Shard>, EngineError> requested_shard(const EngineVariables& engine);

// Keeps the cases whose position in `selection` modulo the count is the index; the cases of the
// other shards are counted as filtered out. Every case of the selection lands in exactly one of
// the `count` shards, in the selection's order.
Selection keep_shard(Selection selection, Shard shard);

}  // namespace vesk::runner
