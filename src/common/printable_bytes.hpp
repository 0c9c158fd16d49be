// Tables of the bytes that a text format writes as themselves, looked up by value.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vesk {

// Printable ASCII (0x20 to 0x7e) but the bytes of `reserved`: entry b tells whether byte b is one.
constexpr std::array<bool, 256> printable_ascii_except(std::string_view reserved) {
  std::array<bool, 256> table{};
  for (std::size_t byte = 0x20; byte < 0x7f; ++byte) table[byte] = true;
  for (const char c : reserved) table[static_cast<unsigned char>(c)] = false;
  return table;
}

}  // namespace vesk
