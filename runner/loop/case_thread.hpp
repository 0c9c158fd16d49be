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
#include "runner/loop/case_stacks.hpp"

namespace vesk::runner {

// The system's thread creation; a parameter so that a test can make it refuse.
using ThreadCreator =
    std::function<int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>;

// A case's own thread and the stack it was lent, if any; the stack goes back to the lender once
// the thread has been joined.
struct CaseThread {
  pthread_t handle{};
  std::optional<CaseStack> stack;
};

// Starts `task` on a new thread that takes ownership of it: on a stack lent by `stacks`, else on
// a stack of `stack_size` bytes that the thread library allocates. Absent when the system refuses
// the thread for a lack of resources (EAGAIN, a thread limit): `task` stays with the caller, who
// runs it on its own thread. Any other refusal throws InternalFailure with the spawn message.
std::optional<CaseThread> spawn_case_thread(std::unique_ptr<CaseTask>& task, CaseStacks& stacks,
                                            std::size_t stack_size, const ThreadCreator& create);

enum class ThreadEnd {
  kReturned,        // the body returned
  kEndedOtherwise,  // pthread_exit or cancellation, also from a thread-exit handler
  kNotJoined,       // the system refused the join; the thread may still run
};

// Waits for the thread to end and tells how it ended.
ThreadEnd join_case_thread(pthread_t thread);

// The name given to the system: at most 15 bytes, cut only between whole UTF-8 characters. The
// failure report keeps the full case name.
std::string system_thread_name(std::string_view case_name);

}  // namespace vesk::runner
