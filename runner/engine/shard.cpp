/*
 * Turns the engine's two sharding variables into a checked count and index, then cuts a selection
 * down to that share. requested_shard returns at the first fault it meets, so a Shard it yields
 * has a count above 0 and an index below it. keep_shard relies on that: it divides by the count
 * without testing it.
 */
#include "runner/engine/shard.hpp"

#include <string_view>

#include "common/concat.hpp"
#include "common/control_escapes.hpp"
#include "common/decimal_number.hpp"
#include "runner/engine/engine_messages.hpp"
#include "runner/environment_variables.hpp"

namespace vesk::runner {

std::variant<std::optional<Shard>, EngineError> requested_shard(const EngineVariables& engine) {
  using variables::kShardIndex;
  using variables::kTotalShards;
  const std::optional<std::string>& count_text = engine.total_shards;
  const std::optional<std::string>& index_text = engine.shard_index;
  // Neither variable set is no error: the variant then holds an empty optional.
  if (!count_text && !index_text) return std::optional<Shard>();
  if (!index_text) return messages::shard_variable_alone(kTotalShards, kShardIndex);
  if (!count_text) return messages::shard_variable_alone(kShardIndex, kTotalShards);

  const auto count = parse_decimal_u64(*count_text);
  if (const auto* fault = std::get_if<NumberFault>(&count)) {
    return messages::shard_variable_not_a_number(kTotalShards, *count_text,
                                                 number_fault_reason(*fault), "a positive integer");
  }
  // Tested before the index is looked at; otherwise a count of 0 would be reported as an index
  // that is too high.
  if (std::get<std::uint64_t>(count) == 0) {
    return messages::shard_variable_holds(kTotalShards, *count_text, "a positive integer");
  }
  const auto index = parse_decimal_u64(*index_text);
  if (const auto* fault = std::get_if<NumberFault>(&index)) {
    return messages::shard_variable_not_a_number(kShardIndex, *index_text,
                                                 number_fault_reason(*fault), "a number");
  }
  // Indexes count from 0: with a count of 3, 2 passes and 3 is refused.
  if (std::get<std::uint64_t>(index) >= std::get<std::uint64_t>(count)) {
    return messages::shard_variable_holds(
        kShardIndex, *index_text,
        concat({"below the value of ", kTotalShards, " (", displayable_bytes(*count_text), ")"}));
  }
  return std::optional<Shard>(Shard{static_cast<std::size_t>(std::get<std::uint64_t>(count)),
                                    static_cast<std::size_t>(std::get<std::uint64_t>(index))});
}

Selection keep_shard(Selection selection, Shard shard) {
  std::vector<SelectedCase> kept;
  for (std::size_t position = 0; position < selection.cases.size(); ++position) {
    // With 7 cases, count 3 and index 1, positions 1 and 4 stay and filtered_out grows by 5.
    if (position % shard.count == shard.index) kept.push_back(selection.cases[position]);
  }
  // Must come before the move below, while `cases` still has its full size; adds to what was
  // already filtered out.
  selection.filtered_out += selection.cases.size() - kept.size();
  selection.cases = std::move(kept);
  return selection;
}

}  // namespace vesk::runner
