// The running set of the run loop: the cases started and not yet reported, with their threads.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <map>
#include <optional>

namespace vesk::runner {

class RunningCases {
 public:
  // `thread` is absent for a case that runs or ran without a thread of its own.
  void add(std::size_t number, std::optional<pthread_t> thread) { cases_.emplace(number, thread); }
  // Removes the case; its thread, if any, must then be joined by the caller.
  std::optional<pthread_t> remove(std::size_t number);
  bool contains(std::size_t number) const { return cases_.contains(number); }
  std::size_t size() const { return cases_.size(); }
  bool empty() const { return cases_.empty(); }

 private:
  std::map<std::size_t, std::optional<pthread_t>> cases_;
};

}  // namespace vesk::runner
