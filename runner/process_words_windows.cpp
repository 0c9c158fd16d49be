// windows.h first: the other Windows headers need its declarations.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/wide_text.hpp"
#include "runner/process_words.hpp"

namespace vesk::runner {

namespace {

// Whether `argv` holds main's words as the C runtime made them for this process: their count and
// each word the same. (The C runtime hands main a copy of its vector, `__argv`, so the arrays
// themselves differ.) `__argv` is null in a program whose entry is wmain.
bool holds_main_words(int argc, char** argv) {
  char** const made = __argv;
  if (made == nullptr || argc != __argc) return false;
  for (int i = 0; i < argc; ++i) {
    if (made[i] == nullptr || std::strcmp(argv[i], made[i]) != 0) return false;
  }
  return true;
}

// The words of the process's 16-bit command line, split as the C runtime splits it; nothing
// when the system cannot split it.
std::optional<std::vector<std::string>> wide_command_words() {
  int count = 0;
  struct GiveBack {
    void operator()(wchar_t** held) const { ::LocalFree(held); }
  };
  const std::unique_ptr<wchar_t*, GiveBack> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (!wide) return std::nullopt;
  std::vector<std::string> words;
  words.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::u16string units;
    for (const wchar_t* unit = wide.get()[i]; *unit != L'\0'; ++unit) {
      units += static_cast<char16_t>(*unit);
    }
    words.push_back(wide_text::to_bytes(units));
  }
  return words;
}

}  // namespace

std::vector<std::string> command_words(int argc, char** argv) {
  if (holds_main_words(argc, argv)) {
    if (std::optional<std::vector<std::string>> words = wide_command_words()) {
      return std::move(*words);
    }
  }
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace vesk::runner
