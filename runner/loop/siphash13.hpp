// SipHash-1-3, our own implementation, so that a shuffle seed gives the same case order on every
// standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vesk::runner {

// Streaming form: bytes may arrive in pieces of any length; the digest depends only on the
// concatenated byte stream.
class SipHasher13 {
 public:
  explicit SipHasher13(std::uint64_t key0 = 0, std::uint64_t key1 = 0);

  void write(std::span<const std::byte> bytes);
  void write(std::string_view text);
  void write_u64_le(std::uint64_t value);
  void write_u8(std::uint8_t value);

  // The digest of everything written so far; the hasher is left unchanged.
  std::uint64_t finish() const;

 private:
  void absorb_word(std::uint64_t word);

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;       // pending bytes, little-endian, fewer than eight
  std::size_t tail_length_ = 0;  // number of pending bytes
  std::uint64_t length_ = 0;     // total bytes written
};

// SipHash-1-3 of one byte sequence.
std::uint64_t siphash13(std::span<const std::byte> bytes, std::uint64_t key0 = 0,
                        std::uint64_t key1 = 0);

}  // namespace vesk::runner
