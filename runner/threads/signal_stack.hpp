// Where a thread handles signals: a stack of its own, so that a signal that comes of a stack
// overflow can be handled too.
#pragma once

#include <cstddef>
#include <memory>

namespace vesk::runner {

struct SignalStack {
  void* base = nullptr;
  std::size_t size = 0;
};

// The bytes a signal stack needs: room for the system's signal frame and for a handler that only
// writes (the report of a process end).
std::size_t signal_stack_size();

// While alive, the calling thread handles signals on `lent`, or on a stack of its own when none
// is lent. A thread that has a signal stack already (a sanitizer gives each thread one) keeps it.
// A lent stack must stay mapped until the thread has ended: it stays the thread's signal stack
// until then (through the thread's exit handlers), which spares the call that would take it off.
class ScopedSignalStack {
 public:
  explicit ScopedSignalStack(const SignalStack& lent = {});
  ~ScopedSignalStack();
  ScopedSignalStack(const ScopedSignalStack&) = delete;
  ScopedSignalStack& operator=(const ScopedSignalStack&) = delete;

 private:
  bool lent_ = false;
  bool in_use_ = false;
  std::unique_ptr<char[]> owned_;  // when no stack was lent
};

}  // namespace vesk::runner
