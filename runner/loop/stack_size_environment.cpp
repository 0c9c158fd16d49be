// Kept apart from stack_size.cpp: the environment lives in another library of the runner, and
// the pure rules above should link without it.
#include "runner/environment_variables.hpp"
#include "runner/loop/stack_size.hpp"

namespace vesk::runner {

std::size_t stack_size_from_environment(const Environment& environment) {
  const std::optional<std::string> value = environment.get(variables::kMinStack);
  if (!value) {
    return kDefaultCaseStackSize;
  }
  return stack_size_from_variable(*value);
}

}  // namespace vesk::runner
