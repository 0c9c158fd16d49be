/*
 * Turns an outcome record into bytes and back, for the pipe between child and run. Both directions
 * keep to one layout: 23 fixed bytes, then the note, whose length is the last fixed field.
 * Decoding checks size and prefix before it reads a field.
 */
#include "runner/isolation/outcome_record.hpp"

#include <cstdint>

namespace vesk::runner {
namespace {

// "VKO" and the version of the layout that follows: the result kind, the hint flag, whether a
// time follows, the time in nanoseconds (8 bytes), the note's length (8 bytes), the note.
constexpr std::string_view kMagic{"VKO\x01", 4};
constexpr std::size_t kFixedBytes = kMagic.size() + 3 + 8 + 8;

// Writes the lowest byte first whatever the machine's byte order: 258 becomes 2, 1 and six zero
// bytes.
void put_u64(std::string& out, std::uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) {
    out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
  }
}

// Needs at least 8 bytes in `bytes`, which the caller's size check ensures.
std::uint64_t get_u64(std::string_view bytes) {
  std::uint64_t value = 0;
  for (int byte = 7; byte >= 0; --byte) {
    // Without the cast, a byte of 0x80 or more could be sign-extended and overwrite the higher
    // bits.
    value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(byte)]);
  }
  return value;
}

// Relies on TimeLimitExceeded having the highest value: a kind added after it would be refused
// here.
bool known_kind(unsigned char kind) {
  return kind <= static_cast<unsigned char>(CaseResultKind::TimeLimitExceeded);
}

}  // namespace

std::string encode_outcome_record(const OutcomeRecord& record) {
  std::string out(kMagic);
  out.push_back(static_cast<char>(record.result.kind));
  out.push_back(record.hint_used ? 1 : 0);
  out.push_back(record.exec_time ? 1 : 0);
  // A missing time is written as 0, so that later fields keep their places.
  put_u64(out, static_cast<std::uint64_t>(record.exec_time ? record.exec_time->count() : 0));
  put_u64(out, record.result.note.size());
  out += record.result.note;
  return out;
}

std::optional<OutcomeRecord> decode_outcome_record(std::string_view bytes) {
  if (bytes.size() < kFixedBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  bytes.remove_prefix(kMagic.size());
  const auto kind = static_cast<unsigned char>(bytes[0]);
  const auto hint = static_cast<unsigned char>(bytes[1]);
  const auto timed = static_cast<unsigned char>(bytes[2]);
  if (!known_kind(kind) || hint > 1 || timed > 1) return std::nullopt;
  const std::uint64_t nanoseconds = get_u64(bytes.substr(3));
  // Offsets count from after the prefix: three single bytes at 0 to 2, the time at 3, this length
  // at 11, the note at 19.
  const std::uint64_t note_size = get_u64(bytes.substr(11));
  bytes.remove_prefix(19);
  // Catches both cut and trailing bytes: a stated length of 5 is refused with 4 or 6 bytes left.
  if (note_size != bytes.size()) return std::nullopt;
  OutcomeRecord record;
  record.result.kind = static_cast<CaseResultKind>(kind);
  record.result.note = std::string(bytes);
  record.hint_used = hint == 1;
  if (timed == 1) {
    record.exec_time = std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
  }
  return record;
}

}  // namespace vesk::runner
