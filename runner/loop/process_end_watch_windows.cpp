// Windows has no signals for faults: a bad address, an illegal instruction, a division by zero or
// a stack overflow is a structured exception, which ends the process when nothing handles it.
// The watch sees it through the process's unhandled-exception filter, so an exception that a
// case handles itself is not an end. What differs from the POSIX watch:
// - a stack overflow is seen by a vectored handler, first of all handlers, and reported only as
//   far as the stack left to the thread allows: the loop's thread asks for room
//   (SetThreadStackGuarantee, which Wine does not honour); a case thread gets what its creator
//   asked for. The report's writes go straight to the system for that reason;
// - an exception raised under a debugger goes to the debugger, not to the filter;
// - a fast fail (__fastfail, /GS stack cookies, STATUS_STACK_BUFFER_OVERRUN) ends the process
//   without any handler, and TerminateProcess from elsewhere ends it unseen;
// - abort raises the C runtime's SIGABRT, which the watch catches as on POSIX;
// - exit is seen through atexit, which is not told the status: the report names no status;
// - MinGW's library offers no quick_exit, so no case can call it;
// - there is no fork: a process a case starts is a new program that inherits no handler.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "runner/case_model/case_thread.hpp"
#include "runner/loop/exit_watch.hpp"
#include "runner/loop/process_end_report.hpp"
#include "runner/loop/process_end_watch.hpp"
#include "runner/loop/system_exception_names.hpp"

namespace vesk::runner {
namespace {

using SignalHandler = void (*)(int);

// Room kept at the end of the loop's thread's stack for the report of a stack overflow.
constexpr ULONG kStackGuarantee = 64 * 1024;

// The run being watched; null while none is.
std::atomic<const ProcessEndScene*> g_scene{nullptr};
// The filter before the watch's, for the exceptions that come once the watch has gone.
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_previous_filter{nullptr};

// Set by the first thread that ends the process.
std::atomic<bool> g_ending{false};

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* info) {
  if (!watching() || info == nullptr || info->ExceptionRecord == nullptr) {
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = g_previous_filter.load();
    return previous != nullptr ? previous(info) : EXCEPTION_CONTINUE_SEARCH;
  }
  const auto code = static_cast<std::uint32_t>(info->ExceptionRecord->ExceptionCode);
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::SystemException, static_cast<long>(code));
  end.name = system_exception_name(code);
  end_the_process(end);
}

// A stack overflow is ended on first sight, before the search for a handler: the little stack
// left would not last to the unhandled-exception filter.
LONG WINAPI on_stack_overflow(EXCEPTION_POINTERS* info) {
  if (!watching() || info == nullptr || info->ExceptionRecord == nullptr ||
      info->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const auto code = static_cast<std::uint32_t>(EXCEPTION_STACK_OVERFLOW);
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::SystemException, static_cast<long>(code));
  end.name = system_exception_name(code);
  end_the_process(end);
}

void on_abort_signal(int number) {
  if (!watching()) {
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::Signal, number);
  end.name = "SIGABRT";
  end_the_process(end);
}

// Exit handlers cannot be taken back: registered once, they do nothing without a watch.
void register_exit_handlers() {
  [[maybe_unused]] static const bool registered = [] {
    watch_exit_calls();
    return true;
  }();
}

}  // namespace

bool watching() noexcept {
  return g_scene.load() != nullptr;
}

[[noreturn]] void end_the_process(const ProcessEnd& end) noexcept {
  if (g_ending.exchange(true)) {
    while (true) ::Sleep(INFINITE);  // another thread is ending the process already
  }
  report_process_end(g_scene.load(), end);
}

// Straight to the system, past the C runtime's write: that one translates line ends in a buffer
// of several kilobytes on the stack, more than a stack overflow leaves.
long write_for_report(int fd, std::string_view text) noexcept {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 30));
  if (!::WriteFile(handle, text.data(), wanted, &written, nullptr)) return -1;
  return static_cast<long>(written);
}

// TerminateProcess rather than _exit, which tells the libraries of the process that it ends, on
// the stack that a stack overflow has used up.
void end_process_now(int status) noexcept {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  while (true) ::Sleep(INFINITE);  // TerminateProcess does not return for the calling process
}

struct ProcessEndWatch::Replaced {
  SignalHandler abort_handler = SIG_DFL;
  void* overflow_handler = nullptr;
};

ProcessEndWatch::ProcessEndWatch(const ProcessEndScene& scene) {
  // Allocated first: memory that runs out here leaves nothing watched.
  auto replaced = std::make_unique<Replaced>();
  const ProcessEndScene* none = nullptr;
  if (!g_scene.compare_exchange_strong(none, &scene)) return;
  replaced_ = std::move(replaced);
  register_exit_handlers();
  ULONG guarantee = kStackGuarantee;
  ::SetThreadStackGuarantee(&guarantee);  // the loop's thread may run a case too
  replaced_->overflow_handler = ::AddVectoredExceptionHandler(1, &on_stack_overflow);
  g_previous_filter.store(::SetUnhandledExceptionFilter(&on_unhandled_exception));
  replaced_->abort_handler = std::signal(SIGABRT, &on_abort_signal);
  watch_terminate_and_outside_failures();
}

ProcessEndWatch::~ProcessEndWatch() {
  if (!replaced_) return;
  unwatch_terminate_and_outside_failures();
  std::signal(SIGABRT, replaced_->abort_handler == SIG_ERR ? SIG_DFL : replaced_->abort_handler);
  ::SetUnhandledExceptionFilter(g_previous_filter.load());
  if (replaced_->overflow_handler != nullptr) {
    ::RemoveVectoredExceptionHandler(replaced_->overflow_handler);
  }
  g_scene.store(nullptr);
}

}  // namespace vesk::runner
