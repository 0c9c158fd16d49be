// Colour on a real console: runs of the runner write into a fresh screen buffer of the process's
// console, whose cells are then read back with their attributes. The process needs a console:
// ctest starts it on a pseudo-terminal (script), of which Wine makes one.
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "runner/report/console_screen.hpp"
#include "runner/runner_entry.hpp"
#include "runner/runner_environment.hpp"
#include "scratch_files.hpp"

namespace vesk::runner {
namespace {

namespace fs = std::filesystem;

void passes() {}
void fails() {
  fail("deliberately");
}

const CaseDescriptor kCases[] = {
    describe_case("a_passes", passes),
    [] {
      CaseDescriptor ignored = describe_case("b_ignored", passes);
      ignored.ignore = true;
      return ignored;
    }(),
    describe_case("c_fails", fails),
};

// A screen buffer of the process's console, every cell in `start`, as the text written to it.
class Screen {
 public:
  explicit Screen(WORD start) {
    handle_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(handle_, &info);
    DWORD filled = 0;
    ::FillConsoleOutputAttribute(handle_, start, info.dwSize.X * info.dwSize.Y, COORD{0, 0},
                                 &filled);
    ::SetConsoleTextAttribute(handle_, start);
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle_), _O_WRONLY | _O_BINARY);
  }
  ~Screen() {
    if (fd_ >= 0) {
      ::_close(fd_);  // closes the handle too
    } else if (handle_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_);
    }
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int fd() const { return fd_; }

  WORD attributes() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(handle_, &info);
    return info.wAttributes;
  }

  // Each stretch of cells, up to the cursor's row, whose attributes differ from `start`: its
  // attributes in hexadecimal and its text, as "1a:text".
  std::vector<std::string> colored_stretches(WORD start) const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(handle_, &info);
    std::vector<std::string> stretches;
    WORD previous = start;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
      const DWORD width = static_cast<DWORD>(info.dwSize.X);
      std::string text(width, ' ');
      std::vector<WORD> attributes(width);
      DWORD count = 0;
      ::ReadConsoleOutputCharacterA(handle_, text.data(), width, COORD{0, row}, &count);
      ::ReadConsoleOutputAttribute(handle_, attributes.data(), width, COORD{0, row}, &count);
      for (DWORD column = 0; column < width; ++column) {
        const WORD attribute = attributes[column];
        if (attribute != start) {
          if (attribute != previous) {
            char name[8];
            std::snprintf(name, sizeof name, "%x:", attribute);
            stretches.emplace_back(name);
          }
          stretches.back() += text[column];
        }
        previous = attribute;
      }
    }
    return stretches;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  int fd_ = -1;
};

fs::path scratch(const std::string& name) {
  return scratch_path("console_color_windows", name);
}

int open_file(const fs::path& file) {
  return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
}

RunnerExit run(std::vector<std::string> argv, const RunnerEnvironment& env, int out, int err,
               bool stdout_is_terminal) {
  argv.insert(argv.begin(), "runner");
  return run_runner(argv, env, kCases, {out, err, stdout_is_terminal});
}

// A descriptor on the active screen buffer of the process's console; -1 when it has none.
int open_console() {
  const HANDLE handle =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (handle == INVALID_HANDLE_VALUE) return -1;
  if (::GetConsoleScreenBufferInfo(handle, &info) == 0) {
    ::CloseHandle(handle);
    return -1;
  }
  return ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
}

bool has_console() {
  const int fd = open_console();
  if (fd < 0) return false;
  ::_close(fd);
  return true;
}

WORD console_attributes(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &info);
  return info.wAttributes;
}

struct ConsoleRow {
  const char* name;
  WORD start;
  std::vector<std::string> argv;
  std::vector<std::string> expected;
};

void PrintTo(const ConsoleRow& row, std::ostream* out) {
  *out << row.name;
}

class ConsoleColors : public ::testing::TestWithParam<ConsoleRow> {};

// The words alone are in their colour, the background and the display bits stay those found at
// start, and the start attributes are in effect again at the end.
TEST_P(ConsoleColors, EachWordInItsColourThenTheStartAttributes) {
  ASSERT_TRUE(has_console()) << "needs a console: run it on a pseudo-terminal (script -qec)";
  const ConsoleRow& row = GetParam();
  const Screen screen(row.start);
  ASSERT_GE(screen.fd(), 0);
  const fs::path errors = scratch("err");
  const int err = open_file(errors);
  ASSERT_GE(err, 0);
  const RunnerExit exit = run(row.argv, RunnerEnvironment{}, screen.fd(), err, true);
  ::_close(err);
  EXPECT_EQ(exit.status, 101);
  EXPECT_EQ(read(errors), "");
  fs::remove(errors);
  EXPECT_EQ(screen.colored_stretches(row.start), row.expected);
  EXPECT_EQ(screen.attributes(), row.start);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConsoleColors,
    ::testing::Values(ConsoleRow{"grey_on_black_pretty",
                                 0x07,
                                 {"--test-threads", "1"},
                                 {"2:ok", "6:ignored", "4:FAILED", "4:FAILED"}},
                      ConsoleRow{"intense_white_on_blue_pretty",
                                 0x1f,
                                 {"--test-threads", "1"},
                                 {"12:ok", "16:ignored", "14:FAILED", "14:FAILED"}},
                      ConsoleRow{"black_on_intense_cyan_terse",
                                 0xb0,
                                 {"--test-threads", "1", "--format", "terse"},
                                 {"b2:.", "b6:i", "b4:FAILED", "b4:FAILED"}},
                      ConsoleRow{"underscored_terse_with_color_always",
                                 0x8007,
                                 {"--test-threads", "1", "--format", "terse", "--color", "always"},
                                 {"8002:.", "8006:i", "8004:FAILED", "8004:FAILED"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a console's screen is a console; its attributes are those it has when it is found.
TEST(ConsoleColor, OnlyAScreenIsAConsole) {
  ASSERT_TRUE(has_console()) << "needs a console: run it on a pseudo-terminal (script -qec)";
  const Screen screen(0x5e);
  ASSERT_GE(screen.fd(), 0);
  const auto found = find_console(screen.fd());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->start_attributes, 0x5e);
  found->screen->set_text_attributes(0x2a);
  EXPECT_EQ(screen.attributes(), 0x2a);

  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_NE(::CreatePipe(&read_end, &write_end, nullptr, 0), 0);
  const int pipe = ::_open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY);
  const fs::path file = scratch("file");
  const int disk = open_file(file);
  const int nul = ::_wopen(L"NUL", _O_WRONLY | _O_BINARY);
  const int input = ::_wopen(L"CONIN$", _O_RDWR | _O_BINARY);
  for (const int fd : {pipe, disk, nul, input, -1, 1234}) {
    EXPECT_FALSE(find_console(fd)) << fd;
  }
  for (const int fd : {pipe, disk, nul, input}) ::_close(fd);
  ::CloseHandle(read_end);
  fs::remove(file);
}

// Without the run time and the thread identifiers, which differ from run to run.
std::string varying_aside(const std::string& report) {
  const std::string without_time =
      std::regex_replace(report, std::regex("finished in [0-9.]+s"), "finished in Xs");
  return std::regex_replace(without_time, std::regex("\\(id [0-9]+\\)"), "(id X)");
}

// Standard output decides: when it is a file, nothing is coloured, even with standard error a
// console and colour asked for; the bytes are those of a run without colour.
TEST(ConsoleColor, AFileGetsNoColourWhileStandardErrorIsTheConsole) {
  ASSERT_TRUE(has_console()) << "needs a console: run it on a pseudo-terminal (script -qec)";
  const int console = open_console();
  const WORD console_start = console_attributes(console);
  const auto report_of = [console](const std::vector<std::string>& argv,
                                   const RunnerEnvironment& env) {
    const fs::path file = scratch("out");
    const int out = open_file(file);
    EXPECT_GE(out, 0);
    run(argv, env, out, console, false);
    ::_close(out);
    std::string report = read(file);
    fs::remove(file);
    return varying_aside(report);
  };
  const std::string plain = report_of({"--color", "never", "--test-threads", "1"}, {});
  EXPECT_NE(plain.find("test result: FAILED."), std::string::npos) << plain;
  RunnerEnvironment unknown_terminal;
  unknown_terminal.terminal.term = "no-such-terminal";
  for (const RunnerEnvironment& env : {RunnerEnvironment{}, unknown_terminal}) {
    for (const char* format : {"pretty", "terse"}) {
      EXPECT_EQ(report_of({"--color", "always", "--format", format, "--test-threads", "1"}, env),
                report_of({"--color", "never", "--format", format, "--test-threads", "1"}, env))
          << format;
    }
  }
  EXPECT_EQ(console_attributes(console), console_start) << "standard error's console changed";
  ::_close(console);
}

}  // namespace
}  // namespace vesk::runner
