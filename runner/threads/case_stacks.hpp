// The stacks of case threads, kept from one case to the next.
//
// A stack that the thread library allocates is handed back to the system page by page when its
// thread ends, so each new case thread would fault its stack in again. The run loop lends each
// case thread a stack of its own instead and takes it back once the thread has been joined; at
// most one stack per worker is ever mapped, and its pages stay resident between cases.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "runner/threads/after_run.hpp"
#include "runner/threads/signal_stack.hpp"

namespace vesk::runner {

struct CaseStack {
  void* base = nullptr;  // lowest usable address; an inaccessible guard page lies below it
  std::size_t size = 0;
  // Lent with the stack, below its guard page and above a guard page of its own.
  SignalStack signal_stack;
};

// What a case thread is actually created with: at least the system's minimum, rounded up to
// whole pages.
std::size_t thread_stack_size(std::size_t requested);

class CaseStacks {
 public:
  // `size`: the usable bytes of each stack, a whole number of pages.
  explicit CaseStacks(std::size_t size, AfterRun after = AfterRun::kProgramGoesOn);
  // Unmaps the stacks that were given back, unless the process ends after the run (its end
  // unmaps them). A stack still lent belongs to a thread that the loop left running
  // (fail-fast); it stays mapped until the process ends.
  ~CaseStacks();
  CaseStacks(const CaseStacks&) = delete;
  CaseStacks& operator=(const CaseStacks&) = delete;

  // A stack for a new thread: one given back before, else a new mapping. Absent when the system
  // cannot map one; the thread is then created with a stack of the thread library's own.
  std::optional<CaseStack> lend();
  // Takes back a stack whose thread has ended and been joined, or was never created.
  void give_back(const CaseStack& stack) noexcept;
  // From now on lends nothing: the thread library refused a lent stack.
  void stop_lending() { lending_ = false; }

 private:
  std::size_t mapping_size() const;

  std::size_t size_;
  std::size_t guard_;
  std::size_t signal_size_;
  AfterRun after_;
  bool lending_ = true;
  std::size_t mapped_ = 0;
  std::vector<CaseStack> free_;
};

}  // namespace vesk::runner
