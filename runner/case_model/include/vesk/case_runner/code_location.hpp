// Where a statement stands in its source. It is std::source_location wherever the standard
// library provides it; clang 14 with libstdc++ 12 does not, and then the same builtins give a
// type with the same interface.
#pragma once

#include <cstdint>
#include <source_location>

namespace vesk::runner {

#if defined(__cpp_lib_source_location)

using CodeLocation = std::source_location;

#else

class CodeLocation {
 public:
  static constexpr CodeLocation current(const char* file = __builtin_FILE(),
                                        const char* function = __builtin_FUNCTION(),
                                        std::uint_least32_t line = __builtin_LINE(),
                                        std::uint_least32_t column = __builtin_COLUMN()) noexcept {
    CodeLocation location;
    location.file_ = file;
    location.function_ = function;
    location.line_ = line;
    location.column_ = column;
    return location;
  }

  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }
  constexpr std::uint_least32_t column() const noexcept { return column_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  std::uint_least32_t line_ = 0;
  std::uint_least32_t column_ = 0;
};

#endif

}  // namespace vesk::runner
