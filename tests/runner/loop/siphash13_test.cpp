// SipHash-1-3 against values from shuffle_reference.py, an independent implementation whose
// core reproduces the published SipHash-2-4 vector.
#include "runner/loop/siphash13.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vesk::runner {
namespace {

std::vector<std::byte> counting_bytes(std::size_t length) {
  std::vector<std::byte> bytes(length);
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<std::byte>(i);
  }
  return bytes;
}

struct Vector {
  std::size_t length;  // of the message 00, 01, 02, ...
  std::uint64_t digest;
};

// Lengths around the 8-byte block boundary, and several blocks.
constexpr Vector kKeysZero[] = {
    {0, 0xd1fba762150c532cULL},  {1, 0x68a914128e01e473ULL},  {7, 0x2f098ab0c751325aULL},
    {8, 0xead411e67ebe2eeaULL},  {9, 0x75927f9d95124362ULL},  {15, 0xf30eb725bb91c9eaULL},
    {16, 0x8972188433a5c5b7ULL}, {63, 0x385d3e39e5f37359ULL},
};

TEST(SipHash13, MatchesReferenceWithKeysZero) {
  for (const Vector& vector : kKeysZero) {
    EXPECT_EQ(siphash13(counting_bytes(vector.length)), vector.digest)
        << "length " << vector.length;
  }
}

TEST(SipHash13, MatchesReferenceWithKey) {
  // Key 00..0f, message 00..0e: the layout of the published SipHash vectors.
  EXPECT_EQ(siphash13(counting_bytes(15), 0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL),
            0xd320d86d2a519956ULL);
}

TEST(SipHash13, StreamingInPiecesEqualsOneWrite) {
  const std::vector<std::byte> bytes = counting_bytes(63);
  for (std::size_t first : {0u, 1u, 3u, 8u, 13u, 62u}) {
    SipHasher13 hasher;
    hasher.write(std::span(bytes).first(first));
    hasher.write(std::span(bytes).subspan(first));
    EXPECT_EQ(hasher.finish(), 0x385d3e39e5f37359ULL) << "split at " << first;
  }
}

TEST(SipHash13, TypedWritesAreLittleEndianBytes) {
  SipHasher13 typed;
  typed.write_u64_le(0x0706050403020100ULL);
  typed.write_u8(8);
  EXPECT_EQ(typed.finish(), 0x75927f9d95124362ULL);  // the 9-byte vector
}

}  // namespace
}  // namespace vesk::runner
