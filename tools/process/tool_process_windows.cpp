// windows.h first: the other Windows headers need its declarations.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "common/wide_text.hpp"
#include "process/tool_process.hpp"

namespace vesk::tool_process {

namespace {

// The program's name as one types it on Windows: no directory, no ".exe" (in any case).
std::string typed_program_name(std::string path) {
  if (const std::size_t separator = path.find_last_of("\\/:"); separator != std::string::npos) {
    path.erase(0, separator + 1);
  }
  constexpr std::string_view kSuffix = ".exe";
  if (path.size() > kSuffix.size()) {
    const std::string_view tail = std::string_view(path).substr(path.size() - kSuffix.size());
    bool same = true;
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
      same = same && (tail[i] | 0x20) == kSuffix[i];
    }
    if (same) path.resize(path.size() - kSuffix.size());
  }
  return path;
}

}  // namespace

ProcessWords::ProcessWords(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    words_.assign(argv, argv + argc);  // the C runtime's words, in the console's code page
  } else {
    for (int i = 0; i < count; ++i) {
      const std::wstring word(wide[i]);
      words_.push_back(wide_text::to_bytes(std::u16string(word.begin(), word.end())));
    }
    LocalFree(wide);
  }
  if (!words_.empty()) words_.front() = typed_program_name(words_.front());
  point_at_words();
}

void write_standard_streams_unchanged() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void ignore_file_size_signal() {}

void ignore_broken_pipe_signal() {}

std::FILE* open_to_read(const std::filesystem::path& file) {
  return _wfopen(file.c_str(), L"rb");
}

}  // namespace vesk::tool_process
