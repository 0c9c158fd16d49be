// windows.h first: the other Windows headers need its declarations.
#include <windows.h>

#include "runner/isolation/child_faults.hpp"

namespace vesk::runner {
namespace {

// TerminateProcess rather than the C runtime's exit: no library of the process runs, on a stack
// that may be used up.
[[noreturn]] void end_with(DWORD code) {
  ::TerminateProcess(::GetCurrentProcess(), code);
  while (true) ::Sleep(INFINITE);  // TerminateProcess does not return for the calling process
}

LONG WINAPI end_on_stack_overflow(EXCEPTION_POINTERS* info) {
  if (info == nullptr || info->ExceptionRecord == nullptr ||
      info->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  end_with(EXCEPTION_STACK_OVERFLOW);
}

LONG WINAPI end_on_unhandled_exception(EXCEPTION_POINTERS* info) {
  if (info == nullptr || info->ExceptionRecord == nullptr) return EXCEPTION_EXECUTE_HANDLER;
  end_with(info->ExceptionRecord->ExceptionCode);
}

}  // namespace

void end_on_unhandled_faults() {
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::AddVectoredExceptionHandler(1, &end_on_stack_overflow);
  ::SetUnhandledExceptionFilter(&end_on_unhandled_exception);
}

}  // namespace vesk::runner
