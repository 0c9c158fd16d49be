/*
 * Asks Linux for the calling thread's kernel id and sets its name, shortened first.
 */
#include <pthread.h>
#include <unistd.h>

#include <string>

#include "runner/threads/case_threads.hpp"
#include "runner/threads/current_thread.hpp"

namespace vesk::runner {

std::uint64_t current_thread_id() {
  return static_cast<std::uint64_t>(gettid());
}

void name_current_thread(std::string_view name) {
  // Uncut, a name over 15 bytes would be refused whole (ERANGE), not shortened.
  const std::string cut = system_thread_name(name);
  pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace vesk::runner
