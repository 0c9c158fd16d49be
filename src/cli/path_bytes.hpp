// A record's path and the bytes of the word it came from. On POSIX a path is those bytes; where
// a path is 16-bit text (Windows), the bytes are read and written as common/wide_text.hpp says,
// so that a word's path shows as the word did.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vesk::cli {

std::filesystem::path path_from_bytes(std::string_view bytes);
std::string path_bytes(const std::filesystem::path& path);

}  // namespace vesk::cli
