// Where a statement stands in its source: file, function, line and column of the call that
// takes `CodeLocation::current()` as a default argument.
//
// It is a type of this library's own on every compiler, never std::source_location: g++ with
// libstdc++ provides that type where clang++ 14 with the same libstdc++ does not, and the public
// functions that take a location (describe_case, fail) must be the same symbols whichever
// compiler builds the library or its user. Its fields come from std::source_location where the
// standard library has it, and from the builtins behind it where not: the same values either way.
#pragma once

#include <cstdint>
#include <source_location>

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::runner {

class CodeLocation {
 public:
#if defined(__cpp_lib_source_location)
  static constexpr CodeLocation current(
      std::source_location where = std::source_location::current()) noexcept {
    // Its std::uint_least32_t line and column hold no more than std::uint32_t does.
    return at(where.file_name(), where.function_name(), where.line(), where.column());
  }
#else
  static constexpr CodeLocation current(const char* file = __builtin_FILE(),
                                        const char* function = __builtin_FUNCTION(),
                                        std::uint32_t line = __builtin_LINE(),
                                        std::uint32_t column = __builtin_COLUMN()) noexcept {
    return at(file, function, line, column);
  }
#endif

  constexpr const char* file_name() const noexcept {
    return file_;
  }
  constexpr const char* function_name() const noexcept {
    return function_;
  }
  constexpr std::uint32_t line() const noexcept {
    return line_;
  }
  constexpr std::uint32_t column() const noexcept {
    return column_;
  }

 private:
  static constexpr CodeLocation at(const char* file, const char* function, std::uint32_t line,
                                   std::uint32_t column) noexcept {
    CodeLocation location;
    location.file_ = file;
    location.function_ = function;
    location.line_ = line;
    location.column_ = column;
    return location;
  }

  const char* file_ = "";
  const char* function_ = "";
  std::uint32_t line_ = 0;
  std::uint32_t column_ = 0;
};

}  // namespace vesk::runner
#pragma GCC visibility pop
