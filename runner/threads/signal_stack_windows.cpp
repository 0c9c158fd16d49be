#include "runner/threads/signal_stack.hpp"

namespace vesk::runner {

// Windows has no signals and no stack to handle them on: a fault, a stack overflow included, is
// a structured exception, dispatched on the faulting thread's own stack, where the system keeps
// the room for it below the guard page. There is nothing to set up, so no stack is needed.
std::size_t signal_stack_size() {
  return 0;
}

ScopedSignalStack::ScopedSignalStack(const SignalStack& lent) : lent_(lent.base != nullptr) {}

ScopedSignalStack::~ScopedSignalStack() = default;

}  // namespace vesk::runner
