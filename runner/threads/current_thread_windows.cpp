#include <windows.h>

#include <string>

#include "common/wide_text.hpp"
#include "runner/threads/current_thread.hpp"

namespace vesk::runner {
namespace {

using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);

// Thread descriptions came with Windows 10 (version 1607); an older system has none, and its
// threads stay unnamed.
SetDescription set_description() {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return nullptr;
  const FARPROC found = GetProcAddress(kernel, "SetThreadDescription");
  return reinterpret_cast<SetDescription>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

std::uint64_t current_thread_id() {
  return GetCurrentThreadId();
}

// A description has no length limit worth cutting for, so the whole name is given; bytes that
// are not valid UTF-8 become U+FFFD.
void name_current_thread(std::string_view name) {
  const SetDescription set = set_description();
  if (set == nullptr) return;
  const std::u16string units = wide_text::from_bytes(name);
  const std::wstring wide(units.begin(), units.end());
  set(GetCurrentThread(), wide.c_str());
}

}  // namespace vesk::runner
