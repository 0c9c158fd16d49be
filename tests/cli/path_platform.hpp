// Whether a path is bytes (POSIX), or 16-bit text (Windows), which holds no byte that is not
// UTF-8: the tests of such bytes in a path mean something on the first kind alone.
#pragma once

#include <filesystem>
#include <type_traits>

namespace vesk::test_paths {

inline constexpr bool kPathsAreBytes = std::is_same_v<std::filesystem::path::value_type, char>;
inline constexpr const char* kPathsAreText =
    "a path here is 16-bit text, which holds no byte that is not UTF-8";

}  // namespace vesk::test_paths
