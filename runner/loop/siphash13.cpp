/*
 * Hashes a byte stream: bytes gather into eight-byte words, each full word is mixed into four
 * 64-bit state words, and the leftover bytes go in with the length at the end. The other write
 * forms all feed the span form, which alone updates the pending bytes and the total length.
 */
#include "runner/loop/siphash13.hpp"

#include <bit>

namespace vesk::runner {
namespace {

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }
};

}  // namespace

SipHasher13::SipHasher13(std::uint64_t key0, std::uint64_t key1)
    : v0_(key0 ^ 0x736f6d6570736575ULL),
      v1_(key1 ^ 0x646f72616e646f6dULL),
      v2_(key0 ^ 0x6c7967656e657261ULL),
      v3_(key1 ^ 0x7465646279746573ULL) {}

void SipHasher13::absorb_word(std::uint64_t word) {
  SipState state{v0_, v1_, v2_, v3_};
  state.v3 ^= word;
  state.round();  // one compression round
  state.v0 ^= word;
  v0_ = state.v0;
  v1_ = state.v1;
  v2_ = state.v2;
  v3_ = state.v3;
}

void SipHasher13::write(std::span<const std::byte> bytes) {
  for (std::byte byte : bytes) {
    // The first byte lands in the lowest bits: 0x01 then 0x02 gives a tail of 0x0201.
    tail_ |= static_cast<std::uint64_t>(byte) << (8 * tail_length_);
    ++tail_length_;
    if (tail_length_ == 8) {
      absorb_word(tail_);
      tail_ = 0;
      tail_length_ = 0;
    }
  }
  length_ += bytes.size();
}

void SipHasher13::write(std::string_view text) {
  write(std::as_bytes(std::span<const char>(text.data(), text.size())));
}

void SipHasher13::write_u64_le(std::uint64_t value) {
  std::byte bytes[8];
  for (int i = 0; i < 8; ++i) {
    // Shifting instead of copying memory gives the same byte order on every host: 1 becomes 0x01
    // and seven zero bytes.
    bytes[i] = static_cast<std::byte>(value >> (8 * i));
  }
  write(bytes);
}

void SipHasher13::write_u8(std::uint8_t value) {
  const std::byte byte{value};
  write(std::span<const std::byte>(&byte, 1));
}

std::uint64_t SipHasher13::finish() const {
  SipState state{v0_, v1_, v2_, v3_};
  // At most seven bytes are pending, so the top byte is free for the length modulo 256: after 10
  // bytes it holds 0x0A, above two tail bytes.
  const std::uint64_t last = ((length_ & 0xff) << 56) | tail_;
  state.v3 ^= last;
  state.round();
  state.v0 ^= last;
  state.v2 ^= 0xff;
  state.round();  // three finalisation rounds
  state.round();
  state.round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint64_t siphash13(std::span<const std::byte> bytes, std::uint64_t key0, std::uint64_t key1) {
  SipHasher13 hasher(key0, key1);
  hasher.write(bytes);
  return hasher.finish();
}

}  // namespace vesk::runner
