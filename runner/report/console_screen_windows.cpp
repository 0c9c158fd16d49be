// The console screen buffer behind a descriptor: its attributes at start are what
// GetConsoleScreenBufferInfo tells, and SetConsoleTextAttribute sets those of the text written
// after it. A descriptor on a pipe, a file, the NUL device or a console's input is no screen.
#include <windows.h>

#include <io.h>

#include "runner/report/console_screen.hpp"
#include "runner/report/run_report.hpp"
#include "runner/report/windows_files.hpp"

namespace vesk::runner {

namespace {

class WindowsConsoleScreen final : public ConsoleScreen {
 public:
  explicit WindowsConsoleScreen(HANDLE handle) : handle_(handle) {}

  void set_text_attributes(ConsoleAttributes attributes) override {
    if (::SetConsoleTextAttribute(handle_, attributes) == 0) {
      throw OutputError(windows_files::last_errno());
    }
  }

 private:
  HANDLE handle_;  // the descriptor's own, which stays its owner
};

}  // namespace

std::optional<FoundConsole> find_console(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(handle, &info) == 0) return std::nullopt;
  return FoundConsole{std::make_shared<WindowsConsoleScreen>(handle), info.wAttributes};
}

}  // namespace vesk::runner
