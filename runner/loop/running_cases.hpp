// The running set of the run loop: the cases started and not yet reported, with their threads.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "runner/loop/case_thread.hpp"

namespace vesk::runner {

class RunningCases {
 public:
  RunningCases() = default;
  // Threads still running when the loop ends early (fail-fast, an output error, a failed spawn)
  // are detached: they finish on their own, holding only what they own (their lent stacks
  // included), and end with the process at the latest.
  ~RunningCases();
  RunningCases(const RunningCases&) = delete;
  RunningCases& operator=(const RunningCases&) = delete;

  // `thread` is absent for a case that runs or ran without a thread of its own.
  void add(std::size_t number, std::optional<CaseThread> thread);
  // Removes the case; its thread, if any, must then be joined by the caller.
  std::optional<CaseThread> remove(std::size_t number);
  bool contains(std::size_t number) const { return cases_.contains(number); }
  std::size_t size() const { return cases_.size(); }
  bool empty() const { return cases_.empty(); }
  // The threads of the running cases that have one.
  std::vector<pthread_t> threads() const;

 private:
  std::map<std::size_t, std::optional<CaseThread>> cases_;
};

}  // namespace vesk::runner
