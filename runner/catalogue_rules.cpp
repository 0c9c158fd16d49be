#include "runner/catalogue_rules.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/concat.hpp"
#include "common/control_escapes.hpp"
#include "common/utf8.hpp"

namespace vesk::runner {

namespace {

bool breaks_the_line(char32_t code_point) {
  return code_point <= 0x20 || code_point == 0x7f || (code_point >= 0x80 && code_point <= 0xa0) ||
         code_point == 0x2028 || code_point == 0x2029;
}

// Whether the eight bytes of `block` are all printable ASCII other than the space, 0x21 to
// 0x7e: none has its high bit, none is below 0x21, none is 0x7f. A borrow in the subtractions
// starts only at a byte that is below the subtrahend, so any byte found is a real one.
bool printable_block(std::uint64_t block) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  const std::uint64_t below_bang = (block - kOnes * 0x21) & ~block;
  const std::uint64_t del_bytes = block ^ (kOnes * 0x7f);
  const std::uint64_t zero_after_xor = (del_bytes - kOnes) & ~del_bytes;
  return ((block | below_bang | zero_after_xor) & kHighBits) == 0;
}

std::uint64_t block_at(std::string_view name, std::size_t at) {
  std::uint64_t block = 0;
  std::memcpy(&block, name.data() + at, sizeof block);
  return block;
}

// Whether a name of eight bytes or more is printable ASCII without spaces, eight bytes at a time,
// the last block ending at the name's end.
bool printable_ascii(std::string_view name) {
  constexpr std::size_t kBlock = sizeof(std::uint64_t);
  if (name.size() < kBlock) return false;
  std::size_t at = 0;
  for (; at + kBlock <= name.size(); at += kBlock) {
    if (!printable_block(block_at(name, at))) return false;
  }
  return at == name.size() || printable_block(block_at(name, name.size() - kBlock));
}

// Whether `name` is one word of UTF-8 text that stays on its line. Runs at every start, over
// names that are nearly always printable ASCII: those are judged in blocks, the rest byte by byte
// and decoded where not ASCII.
bool is_one_word(std::string_view name) {
  if (name.empty()) return false;
  if (printable_ascii(name)) return true;
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name.front());
    if (byte < 0x80) {
      if (breaks_the_line(byte)) return false;
      name.remove_prefix(1);
      continue;
    }
    const utf8::Utf8Char character = utf8::decode(name);
    if (!character.valid || breaks_the_line(character.code_point)) return false;
    name.remove_prefix(character.length);
  }
  return true;
}

std::string shown(std::string_view name) {
  return "\"" + displayable_bytes(name) + "\"";
}

}  // namespace

std::optional<std::string> catalogue_fault(std::span<const CaseDescriptor> catalogue) {
  // Names in strictly ascending order, as a catalogue usually gives them, hold no two alike.
  bool ascending = true;
  for (std::size_t position = 0; position < catalogue.size(); ++position) {
    const CaseDescriptor& descriptor = catalogue[position];
    if (!is_one_word(descriptor.name)) {
      return concat({"the case at position ", std::to_string(position + 1), " of the catalogue ",
                     "is named ", shown(descriptor.name),
                     ": a case name is one word of UTF-8 text, without spaces or control "
                     "characters"});
    }
    if (descriptor.entry == nullptr) {
      return concat({"the case ", shown(descriptor.name), " has no entry to run"});
    }
    if (position != 0 && !(catalogue[position - 1].name < descriptor.name)) ascending = false;
  }
  if (ascending) return std::nullopt;
  std::vector<std::string_view> names;
  names.reserve(catalogue.size());
  for (const CaseDescriptor& descriptor : catalogue) names.push_back(descriptor.name);
  if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
  const auto twice = std::adjacent_find(names.begin(), names.end());
  if (twice != names.end()) {
    return concat({"the catalogue holds two cases named ", shown(*twice),
                   "; each case needs a name of its own"});
  }
  return std::nullopt;
}

}  // namespace vesk::runner
