#include "runner/loop/running_cases.hpp"

namespace vesk::runner {

std::optional<pthread_t> RunningCases::remove(std::size_t number) {
  const auto found = cases_.find(number);
  if (found == cases_.end()) {
    return std::nullopt;
  }
  const std::optional<pthread_t> thread = found->second;
  cases_.erase(found);
  return thread;
}

}  // namespace vesk::runner
