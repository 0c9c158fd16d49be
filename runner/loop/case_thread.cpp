#include "runner/loop/case_thread.hpp"

#include <cerrno>
#include <system_error>

#include "runner/internal_failure.hpp"
#include "runner/loop/loop_messages.hpp"
#include "runner/loop/stack_size.hpp"

namespace vesk::runner {
namespace {

// What a case thread's body returns; any other exit value means the thread ended otherwise.
const char kNormalEnd = 0;

void* normal_end() {
  return const_cast<char*>(&kNormalEnd);
}

extern "C" void* case_thread_main(void* raw_task) {
  std::unique_ptr<CaseTask> task(static_cast<CaseTask*>(raw_task));
  const std::string name = system_thread_name(task->descriptor->name);
  pthread_setname_np(pthread_self(), name.c_str());  // cosmetic: a refusal changes nothing
  run_case(*task);
  return normal_end();
}

constexpr std::size_t kSystemThreadNameBytes = 15;

// Creates the thread on `stack`, else on a stack of `stack_size` bytes from the thread library;
// absent with `error` set when that fails.
std::optional<pthread_t> create_thread(std::unique_ptr<CaseTask>& task,
                                       const std::optional<CaseStack>& stack,
                                       std::size_t stack_size, const ThreadCreator& create,
                                       int& error) {
  pthread_attr_t attributes;
  error = pthread_attr_init(&attributes);
  if (error != 0) {
    return std::nullopt;
  }
  error = stack ? pthread_attr_setstack(&attributes, stack->base, stack->size)
                : pthread_attr_setstacksize(&attributes, thread_stack_size(stack_size));
  pthread_t thread{};
  if (error == 0) {
    error = create(&thread, &attributes, &case_thread_main, task.get());
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    return std::nullopt;
  }
  task.release();  // owned by the thread from now on
  return thread;
}

// A thread limit (EAGAIN) leaves the case to the caller; any other refusal ends the run.
std::optional<CaseThread> refused(int error) {
  if (error == EAGAIN) {
    return std::nullopt;
  }
  throw InternalFailure{messages::spawn_failure(std::generic_category().message(error))};
}

}  // namespace

std::optional<CaseThread> spawn_case_thread(std::unique_ptr<CaseTask>& task, CaseStacks& stacks,
                                            std::size_t stack_size, const ThreadCreator& create) {
  int error = 0;
  if (const std::optional<CaseStack> stack = stacks.lend()) {
    if (const auto thread = create_thread(task, stack, stack_size, create, error)) {
      return CaseThread{*thread, stack};
    }
    stacks.give_back(*stack);
    if (error != EINVAL) {
      return refused(error);
    }
    // The stack cannot hold what the thread library places on it (thread-local storage, more of
    // it under a sanitizer); a stack that the library allocates is sized for that.
    stacks.stop_lending();
  }
  if (const auto thread = create_thread(task, std::nullopt, stack_size, create, error)) {
    return CaseThread{*thread, std::nullopt};
  }
  return refused(error);
}

ThreadEnd join_case_thread(pthread_t thread) {
  void* exit_value = nullptr;
  if (pthread_join(thread, &exit_value) != 0) {
    return ThreadEnd::kNotJoined;
  }
  return exit_value == normal_end() ? ThreadEnd::kReturned : ThreadEnd::kEndedOtherwise;
}

std::string system_thread_name(std::string_view case_name) {
  if (case_name.size() <= kSystemThreadNameBytes) {
    return std::string(case_name);
  }
  std::size_t cut = kSystemThreadNameBytes;
  // Back off over continuation bytes (10xxxxxx) so that no character is split.
  while (cut > 0 && (static_cast<unsigned char>(case_name[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(case_name.substr(0, cut));
}

}  // namespace vesk::runner
