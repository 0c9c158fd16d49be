#include "runner/loop/running_cases.hpp"

namespace vesk::runner {

RunningCases::~RunningCases() {
  for (const auto& [number, thread] : cases_) {
    if (thread) {
      pthread_detach(thread->handle);
    }
  }
}

void RunningCases::add(std::size_t number, std::optional<CaseThread> thread) {
  cases_.emplace(number, thread);
}

std::optional<CaseThread> RunningCases::remove(std::size_t number) {
  const auto found = cases_.find(number);
  if (found == cases_.end()) {
    return std::nullopt;
  }
  const std::optional<CaseThread> thread = found->second;
  cases_.erase(found);
  return thread;
}

std::vector<pthread_t> RunningCases::threads() const {
  std::vector<pthread_t> handles;
  for (const auto& [number, thread] : cases_) {
    if (thread) {
      handles.push_back(thread->handle);
    }
  }
  return handles;
}

}  // namespace vesk::runner
