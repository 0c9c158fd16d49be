/*
 * Copies a word's bytes into a path and back without decoding them.
 */
#include "cli/path_bytes.hpp"

namespace vesk::cli {

std::filesystem::path path_from_bytes(std::string_view bytes) {
  return std::filesystem::path(std::string(bytes));
}

std::string path_bytes(const std::filesystem::path& path) {
  return path.native();
}

}  // namespace vesk::cli
