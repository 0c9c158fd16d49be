/*
 * Keeps, for each thread, a pointer to the descriptor of the case it runs, and lets that pointer
 * decide what a failure does. Where it is set, `fail` throws a CaseStop; where it is null, the
 * message is written out and the process ends. A helper thread takes over its starter's pointer,
 * stores what its work throws, and `join` rethrows that on the joining thread.
 */
#include "vesk/case_runner/case_model.hpp"

#include <cxxabi.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "runner/case_model/case_thread.hpp"
#include "vesk/case_runner/helper_thread.hpp"

namespace vesk::runner {

namespace {

constexpr int kFailureStatus = 101;

thread_local const CaseDescriptor* t_running_case = nullptr;

std::atomic<OutsideFailureEnd>& outside_failure_end() {
  static std::atomic<OutsideFailureEnd> end{nullptr};
  return end;
}

SourceLocation source_location_of(const CodeLocation& where) {
  return {where.file_name(), where.line(), where.column()};
}

void write_to_standard_error(std::string_view text) noexcept {
  while (!text.empty()) {
    // A write may take only part of the text, so the loop goes on with the rest.
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;  // nobody to tell: the exit status still says it
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A stop cannot leave the thread that is not a case's: nothing there would catch it. The
// message goes to standard error, and the process ends as after a crash.
[[noreturn]] void fail_outside_case(const std::string& message, const SourceLocation& at) {
  std::string line = "error: vesk::runner::fail was called outside a case's own thread, at ";
  line += at.file;
  line += ':';
  line += std::to_string(at.line);
  line += ':';
  line += std::to_string(at.column);
  line += ": ";
  line += message;
  line += '\n';
  write_to_standard_error(line);
  // Loaded once, so the pointer tested is the pointer called even if another thread resets it in
  // between.
  if (const OutsideFailureEnd end = outside_failure_end().load()) end();
  // `_Exit` flushes no C streams, so buffered output would be lost without this.
  std::fflush(nullptr);
  std::_Exit(kFailureStatus);
}

}  // namespace

CaseDescriptor describe_case(std::string_view name, CaseEntry entry, CodeLocation where) {
  const SourceLocation at = source_location_of(where);
  CaseDescriptor descriptor;
  descriptor.name = name;
  descriptor.entry = entry;
  descriptor.source_path = at.file;
  descriptor.start_line = at.line;
  descriptor.start_col = at.column;
  descriptor.end_line = at.line;
  // Counts bytes: a four-byte name at column 10 ends at column 14.
  descriptor.end_col = at.column + static_cast<std::uint32_t>(name.size());
  return descriptor;
}

void fail(std::string message, CodeLocation where) {
  if (t_running_case == nullptr) fail_outside_case(message, source_location_of(where));
  throw CaseStop(std::move(message), source_location_of(where));
}

CaseThreadMark::CaseThreadMark(const CaseDescriptor& descriptor) noexcept
    : previous_(t_running_case) {
  // Only the address is kept, so the descriptor must outlive the mark.
  t_running_case = &descriptor;
}

CaseThreadMark::~CaseThreadMark() {
  t_running_case = previous_;
}

const CaseDescriptor* running_case() noexcept {
  return t_running_case;
}

void set_outside_failure_end(OutsideFailureEnd end) noexcept {
  outside_failure_end().store(end);
}

// `running_case()` is evaluated here, on the starting thread; on the new one it would give null.
// `failure_` is declared before `thread_`, so it exists before the helper can write to it.
HelperThread::HelperThread(std::function<void()> work)
    : thread_(&HelperThread::run, running_case(), std::move(work), std::ref(failure_)) {}

HelperThread::~HelperThread() {
  if (thread_.joinable()) thread_.join();
}

void HelperThread::join() {
  thread_.join();
  // Read only after the join, so the helper's write to it is complete.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void HelperThread::run(const CaseDescriptor* owner, const std::function<void()>& work,
                       std::exception_ptr& failure) {
  std::optional<CaseThreadMark> mark;
  if (owner != nullptr) mark.emplace(*owner);
  try {
    work();
  } catch (abi::__forced_unwind&) {  // the thread is being ended: that must go on
    // Must precede the catch-all, which would swallow the unwind.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
}

}  // namespace vesk::runner
