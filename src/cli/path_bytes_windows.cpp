/*
 * Converts between bytes and 16-bit path text; copying units between `char16_t` and `wchar_t`
 * loses nothing, as both have 16 bits on Windows.
 */
#include <string>

#include "cli/path_bytes.hpp"
#include "common/wide_text.hpp"

namespace vesk::cli {

std::filesystem::path path_from_bytes(std::string_view bytes) {
  const std::u16string units = wide_text::from_bytes(bytes);
  return std::filesystem::path(std::wstring(units.begin(), units.end()));
}

std::string path_bytes(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return wide_text::to_bytes(std::u16string(native.begin(), native.end()));
}

}  // namespace vesk::cli
