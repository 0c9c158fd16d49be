// POSIX alone gives a thread neither a number that process listings show nor a name: the id is
// the thread's pthread_t, as a debugger shows it, and threads go unnamed.
#include <pthread.h>

#include <cstdint>
#include <type_traits>

#include "runner/threads/current_thread.hpp"

namespace vesk::runner {

std::uint64_t current_thread_id() {
  const pthread_t self = pthread_self();
  if constexpr (std::is_pointer_v<pthread_t>) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(self));
  } else {
    return static_cast<std::uint64_t>(self);
  }
}

void name_current_thread(std::string_view /*name*/) {}

}  // namespace vesk::runner
