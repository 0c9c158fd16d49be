/*
 * Maps ten bytes, from `fill` or from the fallback mix, to one character each.
 */
#include "runner/engine/temporary_name.hpp"

#include <chrono>

namespace vesk::runner {

std::string temporary_suffix(RandomFill fill, std::uint64_t process_id) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kLength = 10;
  unsigned char bytes[kLength] = {};
  if (!fill(bytes, sizeof bytes)) {
    std::uint64_t mixed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
            0x9e3779b97f4a7c15u ^
        process_id;
    for (unsigned char& byte : bytes) {
      mixed = mixed * 6364136223846793005u + 1442695040888963407u;
      // The top byte is used because the low bits of such a multiply-and-add sequence repeat after
      // few steps.
      byte = static_cast<unsigned char>(mixed >> 56);
    }
  }
  std::string suffix;
  // sizeof counts the closing null, hence the -1: 36 characters, so byte 255 gives index 3, 'd'.
  for (const unsigned char byte : bytes) suffix += kAlphabet[byte % (sizeof kAlphabet - 1)];
  return suffix;
}

}  // namespace vesk::runner
