// run_words.exe PROGRAM xHEX...: runs the Windows program PROGRAM with one word for each xHEX, an
// "x" and the hexadecimal form of the word's bytes (a lone "x" for the empty word) as
// common/wide_text.hpp reads them (so that a word may hold a surrogate that pairs with nothing,
// which no POSIX shell can hand to Wine), and ends with its exit status. Its standard streams are
// this program's.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "common/wide_text.hpp"

namespace {

std::string bytes_of_hex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 1; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

// A word quoted so that CommandLineToArgvW and the C runtime read it back unchanged: inside
// double quotes, backslashes are literal except before a double quote or the closing one, where
// each is doubled.
void append_quoted(std::wstring& line, const std::u16string& word) {
  line += L'"';
  std::size_t backslashes = 0;
  for (char16_t unit : word) {
    if (unit == u'\\') {
      ++backslashes;
      continue;
    }
    line.append(unit == u'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += static_cast<wchar_t>(unit);
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: run_words.exe PROGRAM xHEX...\n", stderr);
    return 125;
  }
  std::wstring line;
  const std::string program(argv[1]);
  append_quoted(line, vesk::wide_text::from_bytes(program));
  for (int i = 2; i < argc; ++i) {
    line += L' ';
    append_quoted(line, vesk::wide_text::from_bytes(bytes_of_hex(argv[i])));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "run_words.exe: cannot start %s (error %lu)\n", program.c_str(),
                 GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 125;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
