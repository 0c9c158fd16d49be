// Files of the Windows tests in the temporary directory, and their contents.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vesk::runner {

inline std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A name of this process's own for the file `name` of the test `test`.
inline std::filesystem::path scratch_path(const std::string& test, const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (test + "." + std::to_string(::GetCurrentProcessId()) + "." + name);
}

}  // namespace vesk::runner
