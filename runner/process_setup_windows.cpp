// windows.h first: the other Windows headers need its declarations.
#include <windows.h>

#include <io.h>

#include <cstdlib>
#include <string>

#include "runner/process_setup.hpp"

namespace vesk::runner {

void report_write_signals_as_errors() {}

bool is_terminal(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void forget_variable(std::string_view name) {
  // Both copies: the C runtime's, which getenv reads, and the system's, which CreateProcess
  // hands on.
  const std::string text(name);
  _putenv((text + "=").c_str());
  SetEnvironmentVariableA(text.c_str(), nullptr);
}

}  // namespace vesk::runner
