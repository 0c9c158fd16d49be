/*
 * Holds the constant table that ties each fuzz target's name to its property check, and looks
 * targets up in it.
 */
#include "fuzz_targets.hpp"

#include <array>

#include "grammar_model_property.hpp"
#include "parse_cli_property.hpp"
#include "report_property.hpp"
#include "run_options_property.hpp"
#include "terminfo_property.hpp"

namespace vesk::fuzz {

namespace {

constexpr std::array kTargets{
    FuzzTarget{"parse_cli", check_parse_cli},         FuzzTarget{"run_options", check_run_options},
    FuzzTarget{"terminfo", check_terminfo},           FuzzTarget{"reports", check_reports},
    FuzzTarget{"grammar_model", check_grammar_model},
};

}  // namespace

std::span<const FuzzTarget> fuzz_targets() {
  // The span views a constant with static storage, so it stays valid.
  return kTargets;
}

std::optional<FuzzTarget> find_fuzz_target(std::string_view name) {
  for (const FuzzTarget& target : kTargets) {
    // Names must match exactly; the caller gets a copy.
    if (target.name == name) return target;
  }
  return std::nullopt;
}

}  // namespace vesk::fuzz
