// Case threads: created with the case's name and the configured stack size, and joined to learn
// whether they ended normally.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runner/loop/case_execution.hpp"

namespace vesk::runner {

// The system's thread creation; a parameter so that a test can make it refuse.
using ThreadCreator =
    std::function<int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>;

// Starts `task` on a new thread that takes ownership of it. Absent when the system refuses the
// thread for a lack of resources (EAGAIN, a thread limit): `task` stays with the caller, who runs
// it on its own thread. Any other refusal throws InternalFailure with the spawn message.
std::optional<pthread_t> spawn_case_thread(std::unique_ptr<CaseTask>& task, std::size_t stack_size,
                                           const ThreadCreator& create);

// Waits for the thread to end; true when it ended by returning from its body, false when it was
// ended otherwise (pthread_exit or cancellation, also from a thread-exit handler).
bool join_case_thread(pthread_t thread);

// The name given to the system: at most 15 bytes, cut only between whole UTF-8 characters. The
// failure report keeps the full case name.
std::string system_thread_name(std::string_view case_name);

}  // namespace vesk::runner
