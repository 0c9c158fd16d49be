// The floor of a full run with a thread of its own for each case: a program that does what the
// run loop asks of the system for 43 cases and nothing else. It keeps itself on the processor
// it starts on, maps one stack and one signal stack, each above a guard page, then creates,
// yields to and joins one thread after the other on the stack that it lends them; each thread
// names itself and sets its alternate signal stack, as a case's thread does, and returns. What
// a full run of cli_parse costs above this is the runner's own work and the cases'.
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>

#include <cstddef>

namespace {

constexpr int kThreads = 43;
constexpr std::size_t kStackSize = std::size_t{2} << 20;
constexpr std::size_t kSignalStackSize = std::size_t{64} << 10;
constexpr std::size_t kGuardSize = 4096;

struct Lent {
  void* signal_stack;
};

void* run_thread(void* argument) {
  const auto* lent = static_cast<const Lent*>(argument);
  pthread_setname_np(pthread_self(), "parse_something");
  stack_t alternate{};
  alternate.ss_sp = lent->signal_stack;
  alternate.ss_size = kSignalStackSize;
  sigaltstack(&alternate, nullptr);
  return nullptr;
}

}  // namespace

int main() {
  cpu_set_t here;
  CPU_ZERO(&here);
  CPU_SET(sched_getcpu(), &here);
  sched_setaffinity(0, sizeof here, &here);

  // guard, signal stack, guard, stack
  void* mapped = mmap(nullptr, 2 * kGuardSize + kSignalStackSize + kStackSize,
                      PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapped == MAP_FAILED) return 1;
  char* const signal_guard = static_cast<char*>(mapped);
  char* const stack_guard = signal_guard + kGuardSize + kSignalStackSize;
  mprotect(signal_guard, kGuardSize, PROT_NONE);
  mprotect(stack_guard, kGuardSize, PROT_NONE);
  Lent lent{signal_guard + kGuardSize};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, stack_guard + kGuardSize, kStackSize);
  for (int i = 0; i < kThreads; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, &attributes, run_thread, &lent) != 0) return 1;
    sched_yield();
    pthread_join(thread, nullptr);
  }
  return 0;
}
