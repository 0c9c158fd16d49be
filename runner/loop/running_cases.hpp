// The running set of the run loop: the cases started and not yet reported, with their threads,
// kept by case number in one allocation made up front, so that starting and reporting a case
// allocates nothing.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace vesk::runner {

class RunningCases {
 public:
  // For the case numbers below `cases`.
  explicit RunningCases(std::size_t cases) : cases_(cases) {}

  // `thread` is absent for a case that runs or ran without a thread of its own.
  void add(std::size_t number, std::optional<pthread_t> thread);
  // Removes the case; its thread, if any, must then be joined by the caller.
  std::optional<pthread_t> remove(std::size_t number);
  bool contains(std::size_t number) const { return cases_[number].running; }
  std::size_t size() const { return running_; }
  bool empty() const { return running_ == 0; }

 private:
  struct Entry {
    std::optional<pthread_t> thread;
    bool running = false;
  };
  std::vector<Entry> cases_;
  std::size_t running_ = 0;
};

}  // namespace vesk::runner
