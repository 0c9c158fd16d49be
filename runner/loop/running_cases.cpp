/*
 * Marks case numbers as running or not and keeps the count in step with the marks.
 */
#include "runner/loop/running_cases.hpp"

namespace vesk::runner {

void RunningCases::add(std::size_t number, std::optional<pthread_t> thread) {
  Entry& entry = cases_[number];
  // A number added twice counts once.
  if (!entry.running) ++running_;
  entry = Entry{thread, true};
}

std::optional<pthread_t> RunningCases::remove(std::size_t number) {
  Entry& entry = cases_[number];
  if (!entry.running) {
    return std::nullopt;
  }
  --running_;
  entry.running = false;
  return entry.thread;
}

}  // namespace vesk::runner
