/*
 * Turns the text of environment variables into flags, time limits, a seed or a worker count. An
 * absent variable is never a fault: it gives off, the fallback or an absent value. Text that
 * breaks a rule gives an internal failure whose message quotes it, while a flag variable has no
 * bad values.
 */
#include "runner/options/environment_rules.hpp"

#include <limits>

#include "common/decimal_number.hpp"
#include "runner/environment_variables.hpp"
#include "runner/options/option_messages.hpp"

namespace vesk::runner {

bool flag_variable_set(const std::optional<std::string>& value) {
  // An empty value therefore counts as on, and so does "00".
  return value.has_value() && *value != "0";
}

std::variant<TimeLimits, InternalFailure> read_time_limits(const std::optional<std::string>& value,
                                                           std::string_view name,
                                                           TimeLimits fallback) {
  if (!value) return fallback;
  const std::size_t comma = value->find(',');
  if (comma == std::string::npos) {
    return InternalFailure{messages::duration_without_comma(name, *value)};
  }
  const std::string_view text = *value;
  std::uint64_t millis[2] = {};
  // The split is at the first comma, so "10,20,30" gives "10" and "20,30", and the second part is
  // refused as a number.
  const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
  for (int i = 0; i < 2; ++i) {
    const auto parsed = parse_decimal_u64(parts[i]);
    const auto* number = std::get_if<std::uint64_t>(&parsed);
    if (number == nullptr) return InternalFailure{messages::duration_not_a_number(name, parts[i])};
    millis[i] = *number;
  }
  // Equal limits are accepted: "50,50" passes, "60,50" does not.
  if (millis[0] > millis[1]) return InternalFailure{messages::warn_time_above_critical()};
  return TimeLimits{LimitDuration(millis[0]), LimitDuration(millis[1])};
}

std::variant<std::optional<std::uint64_t>, InternalFailure> read_shuffle_seed_variable(
    const std::optional<std::string>& value) {
  if (!value) return std::optional<std::uint64_t>();
  const auto parsed = parse_decimal_u64(*value);
  // Zero is a valid seed, distinct from an absent one.
  if (const auto* seed = std::get_if<std::uint64_t>(&parsed)) return std::optional(*seed);
  return InternalFailure{
      messages::shuffle_seed_variable_not_a_number(variables::kShuffleSeed, *value)};
}

std::variant<std::optional<std::size_t>, InternalFailure> parse_worker_count_variable(
    const std::optional<std::string>& value) {
  if (!value) return std::optional<std::size_t>();
  const auto parsed = parse_decimal_u64(*value);
  const auto* count = std::get_if<std::uint64_t>(&parsed);
  // The upper bound matters where `size_t` is narrower than 64 bits; there the cast below would
  // silently drop the high bits.
  if (count == nullptr || *count == 0 || *count > std::numeric_limits<std::size_t>::max()) {
    return InternalFailure{
        messages::worker_count_variable_not_positive(variables::kThreads, *value)};
  }
  return std::optional(static_cast<std::size_t>(*count));
}

}  // namespace vesk::runner
