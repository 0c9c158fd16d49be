#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "runner/threads/signal_stack.hpp"

namespace vesk::runner {

std::size_t signal_stack_size() {
  constexpr std::size_t kAtLeast = 64 * 1024;
  // A constant on some systems, a call of sysconf on others (glibc): of whichever type it has.
  const auto system = SIGSTKSZ;
  return std::max(kAtLeast, system > 0 ? static_cast<std::size_t>(system) : 0);
}

ScopedSignalStack::ScopedSignalStack(const SignalStack& lent) : lent_(lent.base != nullptr) {
  SignalStack stack = lent;
  if (!lent_) {
    stack.size = signal_stack_size();
    owned_.reset(new char[stack.size]);
    stack.base = owned_.get();
  }
  // Set and asked in one call; a stack that was there before (a sanitizer's) is put back.
  stack_t own{};
  own.ss_sp = stack.base;
  own.ss_size = stack.size;
  stack_t before{};
  if (::sigaltstack(&own, &before) != 0) return;
  if ((before.ss_flags & SS_DISABLE) == 0) {
    ::sigaltstack(&before, nullptr);
    return;
  }
  in_use_ = true;
}

ScopedSignalStack::~ScopedSignalStack() {
  // A lent stack outlives the thread, so it may stay until the thread's end.
  if (!in_use_ || lent_) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  ::sigaltstack(&off, nullptr);
}

}  // namespace vesk::runner
