#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "runner/threads/signal_stack.hpp"

namespace vesk::runner {

std::size_t signal_stack_size() {
  constexpr std::size_t kAtLeast = 64 * 1024;
  const long system = ::sysconf(_SC_SIGSTKSZ);
  return std::max(kAtLeast, system > 0 ? static_cast<std::size_t>(system) : 0);
}

ScopedSignalStack::ScopedSignalStack(const SignalStack& lent) {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  SignalStack stack = lent;
  if (stack.base == nullptr) {
    stack.size = signal_stack_size();
    owned_.reset(new char[stack.size]);
    stack.base = owned_.get();
  }
  stack_t own{};
  own.ss_sp = stack.base;
  own.ss_size = stack.size;
  in_use_ = ::sigaltstack(&own, nullptr) == 0;
}

ScopedSignalStack::~ScopedSignalStack() {
  if (!in_use_) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  ::sigaltstack(&off, nullptr);
}

}  // namespace vesk::runner
