// Windows has no signals for faults: a bad address, an illegal instruction, a division by zero or
// a stack overflow is a structured exception, which ends the process when nothing handles it.
// The watch sees it through the process's unhandled-exception filter, so an exception that a
// case handles itself is not an end. What differs from the POSIX watch:
// - a stack overflow is seen by a vectored handler, first of all handlers, on a stack with little
//   room left (the system keeps a guard page's worth; Wine honours no SetThreadStackGuarantee),
//   too little for the report in a Debug build: the handler wakes a thread of the watch's own,
//   which writes the report and ends the process while the overflowing thread waits. Without
//   that thread (the system refused it) the report is written on the overflowing thread, as far
//   as its stack allows;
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
#include "runner/loop/output_capture.hpp"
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

// The thread that writes a stack overflow's report, and what the overflowing thread tells it:
// the event that wakes it, and the case and the capture of the overflowing thread. Woken with no
// overflow seen, it ends: the watch goes.
struct OverflowWitness {
  std::atomic<HANDLE> wake{nullptr};
  std::atomic<bool> overflow_seen{false};
  std::atomic<const CaseDescriptor*> descriptor{nullptr};
  std::atomic<const std::string*> captured{nullptr};
};
OverflowWitness g_witness;

// Its stack: the report's writer and the system's writes, with room to spare.
constexpr SIZE_T kWitnessStack = 256 * 1024;

ProcessEnd stack_overflow_end() {
  const auto code = static_cast<std::uint32_t>(EXCEPTION_STACK_OVERFLOW);
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::SystemException, static_cast<long>(code));
  end.name = system_exception_name(code);
  return end;
}

// Waits on the event `wake`.
DWORD WINAPI witness_overflows(void* wake) {
  ::WaitForSingleObject(static_cast<HANDLE>(wake), INFINITE);
  if (!g_witness.overflow_seen.load()) return 0;
  report_process_end_of(g_scene.load(), stack_overflow_end(), g_witness.descriptor.load(),
                        g_witness.captured.load());
}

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
// left would not last to the unhandled-exception filter. The handler itself only hands over to
// the witness and waits.
LONG WINAPI on_stack_overflow(EXCEPTION_POINTERS* info) {
  if (!watching() || info == nullptr || info->ExceptionRecord == nullptr ||
      info->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const HANDLE wake = g_witness.wake.load();
  if (wake == nullptr) end_the_process(stack_overflow_end());
  if (g_ending.exchange(true)) {
    while (true) ::Sleep(INFINITE);  // another thread is ending the process already
  }
  const CaseDescriptor* descriptor = running_case();
  g_witness.descriptor.store(descriptor);
  g_witness.captured.store(descriptor != nullptr ? current_capture() : nullptr);
  g_witness.overflow_seen.store(true);
  ::SetEvent(wake);
  while (true) ::Sleep(INFINITE);  // the witness ends the process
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
  HANDLE witness = nullptr;  // the thread, when the system gave it
};

namespace {

// The witness thread, waiting; null when the system refuses it or its event.
HANDLE start_witness() {
  const HANDLE wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wake == nullptr) return nullptr;
  g_witness.overflow_seen.store(false);
  g_witness.wake.store(wake);
  const HANDLE thread = ::CreateThread(nullptr, kWitnessStack, &witness_overflows, wake,
                                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    g_witness.wake.store(nullptr);
    ::CloseHandle(wake);
  }
  return thread;
}

void stop_witness(HANDLE thread) {
  if (thread == nullptr) return;
  const HANDLE wake = g_witness.wake.exchange(nullptr);
  ::SetEvent(wake);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  ::CloseHandle(wake);
}

}  // namespace

ProcessEndWatch::ProcessEndWatch(const ProcessEndScene& scene) {
  // Allocated first: memory that runs out here leaves nothing watched.
  auto replaced = std::make_unique<Replaced>();
  const ProcessEndScene* none = nullptr;
  if (!g_scene.compare_exchange_strong(none, &scene)) return;
  replaced_ = std::move(replaced);
  register_exit_handlers();
  ULONG guarantee = kStackGuarantee;
  ::SetThreadStackGuarantee(&guarantee);  // the loop's thread may run a case too
  replaced_->witness = start_witness();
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
  stop_witness(replaced_->witness);
  g_scene.store(nullptr);
}

}  // namespace vesk::runner
